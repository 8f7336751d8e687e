#pragma once

// The platform style with a focus indicator that is always seen: the control that has its
// window's focus (a button or a text box) is outlined by a ring two pixels thick in a dark
// colour, drawn inside its own rectangle under its caption or text, so nothing else moves or
// is covered. Qt's styles show focus only after the first key that moves it, and then as a thin
// line in a light colour; a keyboard user must see where the keys go from the window's first
// frame, in the window that will take them even before the window manager activates it.
// Everything else is drawn by the style it wraps.

#include <QColor>
#include <QProxyStyle>

namespace runtime {

class VisibleFocusStyle : public QProxyStyle {
public:
    // The ring's colour: dark enough for a contrast above 3:1 against the light faces and frames
    // of the platform style's buttons and boxes.
    static constexpr QColor ringColor = QColor(0x0b, 0x3d, 0x91);
    static constexpr int ringWidth = 2;

    // Takes over the style of that name (QStyleFactory's keys, e.g. "Fusion").
    explicit VisibleFocusStyle(const QString& baseStyle);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace runtime
