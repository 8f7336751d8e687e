#include "Window.h"

#include "runtime/RuntimeError.h"
#include "runtime/forms/FormLoader.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace runtime {

Window::Window(const WindowDefinition& definition) : m_controls(loadForm(this, definition))
{
    if (definition.backColor)
        m_backColor = colorFromBgr(*definition.backColor);
}

void Window::paintEvent(QPaintEvent* event)
{
    if (m_backColor)
        QPainter(this).fillRect(event->rect(), *m_backColor);
}

QString Window::className() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

void Window::missingControl(const QString& name, int index, const char* kind) const
{
    const QString control = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    const QString message = QStringLiteral("The window %1 has no control %2 of the kind %3.")
                                .arg(className(), control, QString::fromLatin1(kind));
    Q_ASSERT_X(false, "runtime::Window::control", qPrintable(message));
    throw RuntimeError(message);
}

} // namespace runtime
