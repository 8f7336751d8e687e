#include "ReturnPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace runtime {

bool ReturnPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    // A held key presses once, as a held Space does.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace runtime
