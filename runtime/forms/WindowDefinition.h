#pragma once

// A window's design as data: caption, client size, colour and its controls, with every length
// in twips (15 twips to a logical pixel). The window modules hold one such table each; the form
// loader builds the widgets from it, so geometry lives in the table and nowhere else.
//
// The table also says what a screen reader needs and the eye does not: which control a label
// names, and a short description of a picture or of a frame without a caption. These settings
// never change what is drawn.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace runtime {

enum class ControlKind { Button, TextBox, Label, Frame, Picture, Timer };

// A control's place: its top-left corner within its container, and its size.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A control's name, and its index when it belongs to a control array.
struct ControlName {
    ControlName(const char* name, int index = -1) : name(QString::fromLatin1(name)), index(index) {}
    ControlName(QString name, int index) : name(std::move(name)), index(index) {}
    QString name;
    int index;
};

struct ControlDefinition {
    ControlDefinition(ControlKind kind, ControlName name, QString text, TwipsRect place,
                      int tabIndex = -1)
        : kind(kind), name(std::move(name)), text(std::move(text)), place(place), tabIndex(tabIndex)
    {
    }

    ControlKind kind;
    ControlName name;
    QString text;
    TwipsRect place;
    int tabIndex = -1;
    QString container; // the frame it sits in; empty for the window itself
    bool fixedSingleBorder = false;
    QString picture;                            // resource path of a picture control's image
    int intervalMs = 0;                         // a timer's interval
    std::optional<ControlName> labelledControl; // the control a label names
    QString description; // a picture's text alternative, or the name of a frame with no caption

    ControlDefinition inside(const char* frame) const
    {
        ControlDefinition copy = *this;
        copy.container = QString::fromLatin1(frame);
        return copy;
    }
    ControlDefinition withFixedSingleBorder() const
    {
        ControlDefinition copy = *this;
        copy.fixedSingleBorder = true;
        return copy;
    }
    // A label's caption becomes the name a screen reader gives the control it names.
    ControlDefinition labelFor(ControlName control) const
    {
        ControlDefinition copy = *this;
        copy.labelledControl = std::move(control);
        return copy;
    }
    ControlDefinition describedAs(const char* description) const
    {
        ControlDefinition copy = *this;
        copy.description = QString::fromUtf8(description);
        return copy;
    }
};

struct WindowDefinition {
    QString name; // as messages name the window, e.g. "frmMain"
    QString caption;
    int clientWidth;
    int clientHeight;
    std::optional<quint32> backColor; // 0x00BBGGRR, red in the low byte
    std::vector<ControlDefinition> controls;
};

inline ControlDefinition button(ControlName name, const char* caption, TwipsRect place,
                                int tabIndex)
{
    return {ControlKind::Button, std::move(name), QString::fromUtf8(caption), place, tabIndex};
}
inline ControlDefinition textBox(ControlName name, TwipsRect place, int tabIndex)
{
    return {ControlKind::TextBox, std::move(name), QString(), place, tabIndex};
}
inline ControlDefinition label(ControlName name, const char* caption, TwipsRect place, int tabIndex)
{
    return {ControlKind::Label, std::move(name), QString::fromUtf8(caption), place, tabIndex};
}
inline ControlDefinition frame(ControlName name, TwipsRect place, int tabIndex)
{
    return {ControlKind::Frame, std::move(name), QString(), place, tabIndex};
}
inline ControlDefinition picture(ControlName name, const char* resource, TwipsRect place)
{
    ControlDefinition control{ControlKind::Picture, std::move(name), QString(), place};
    control.picture = QString::fromUtf8(resource);
    return control;
}
inline ControlDefinition timer(ControlName name, int intervalMs, TwipsRect place)
{
    ControlDefinition control{ControlKind::Timer, std::move(name), QString(), place};
    control.intervalMs = intervalMs;
    return control;
}

constexpr int twipsPerPixel = 15;
constexpr int pixels(int twips)
{
    return twips / twipsPerPixel;
}

} // namespace runtime
