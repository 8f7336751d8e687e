#include "Window.h"

#include "FormLoader.h"
#include "WindowRegistry.h"

#include <QCloseEvent>

namespace runtime {

Window::Window(const WindowDefinition& definition) : m_controls(loadForm(this, definition)) {}

void Window::closeEvent(QCloseEvent* event)
{
    // No window handles its own closing; the frame's close button simply unloads it, and the
    // program ends when the last window is gone.
    event->accept();
    unloadWindow(*metaObject());
}

} // namespace runtime
