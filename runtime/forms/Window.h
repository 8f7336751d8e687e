#pragma once

// The base of every window: built from its definition, its controls found by name (and index,
// for control arrays), and handlers connected so that an error leaving one is reported over
// this window rather than ending the program.
//
// The definition is checked as a whole before anything is built (WindowCheck.h), and a window
// class looks its controls up while it is built: a name the definition does not hold fails
// there and then, naming the window and the control, so a misspelt name can never reach a
// handler as a null control. Both raise the same error in every build type.
//
// A window reaches screen readers as a frame named by its caption, and can tell them news away
// from the focus, such as a result that a handler has just shown.

#include "runtime/forms/Announcement.h"
#include "runtime/forms/Handler.h"
#include "runtime/forms/WindowDefinition.h"

#include <QAbstractButton>
#include <QColor>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <optional>

namespace runtime {

class Window : public QWidget {
    Q_OBJECT

public:
    explicit Window(const WindowDefinition& definition);

    // The control of that name and kind; raises when the definition holds none.
    template <typename Control = QWidget>
    Control* control(const QString& name, int index = -1) const
    {
        auto* found = qobject_cast<Control*>(m_controls.value({name, index}));
        if (!found)
            missingControl(name, index, Control::staticMetaObject.className());
        return found;
    }

    // Items 0 … count - 1 of a control array.
    template <typename Control, std::size_t count>
    std::array<Control*, count> controlArray(const QString& name) const
    {
        std::array<Control*, count> items{};
        for (std::size_t index = 0; index < count; ++index)
            items[index] = control<Control>(name, int(index));
        return items;
    }

    // The window's name from its definition, as messages name it.
    const QString& name() const { return m_name; }

protected:
    template <typename Form>
    void onClick(const QString& buttonName, void (Form::*handler)())
    {
        auto* form = static_cast<Form*>(this);
        connect(control<QAbstractButton>(buttonName), &QAbstractButton::clicked, this,
                [form, handler] { runHandler(form, [&] { (form->*handler)(); }); });
    }

    // A click whose handler, failing with an error of the kind `when`, offers `instead` in the
    // error's report, on a button captioned `caption`.
    template <typename Form>
    void onClick(const QString& buttonName, void (Form::*handler)(), ErrorKind when,
                 const QString& caption, void (Form::*instead)())
    {
        auto* form = static_cast<Form*>(this);
        connect(
            control<QAbstractButton>(buttonName), &QAbstractButton::clicked, this,
            [form, handler, offer = Offer{when, caption, [form, instead] { (form->*instead)(); }}] {
                runHandler(
                    form, [&] { (form->*handler)(); }, &offer);
            });
    }

    template <typename Form>
    void onTick(const QString& timerName, void (Form::*handler)())
    {
        auto* form = static_cast<Form*>(this);
        connect(control<QTimer>(timerName), &QTimer::timeout, this,
                [form, handler] { runHandler(form, [&] { (form->*handler)(); }); });
    }

    // Tells a screen reader at once a label's new text, after the caption of the label that
    // names it ("Grade A"), without moving the focus; withdrawAnnouncement takes it back, so that
    // a label emptied again is not announced by its old text.
    void announceChange(QLabel* display);
    void withdrawAnnouncement();

    void paintEvent(QPaintEvent* event) override;

private:
    [[noreturn]] void missingControl(const QString& name, int index, const char* kind) const;

    QString m_name;
    QHash<std::pair<QString, int>, QObject*> m_controls;
    std::optional<QColor> m_backColor;
    Announcement* m_announcement;
};

} // namespace runtime
