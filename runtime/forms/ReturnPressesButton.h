#pragma once

// Return and keypad Enter press the focused button, as Space does, the way buttons answer the
// keyboard on the desktops the windows were designed for. Installed on each button by the form
// loader. It never makes a button the window's default: Return in a text box still does nothing.

#include <QObject>

namespace runtime {

class ReturnPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace runtime
