#include "WindowTesting.h"

#include "runtime/forms/WindowRegistry.h"

#include <QApplication>
#include <QEvent>

ErrorRecorder::ErrorRecorder()
    : m_previous(runtime::setErrorReporter([this](QWidget* window, const QString& message) {
          m_windows.append(window);
          m_messages.append(message);
      }))
{
}

ErrorRecorder::~ErrorRecorder()
{
    runtime::setErrorReporter(m_previous);
}

void destroyUnloadedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void unloadAndDestroyAllWindows()
{
    runtime::unloadAllWindows();
    destroyUnloadedWindows();
}

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> visible;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            visible.append(widget);
    }
    return visible;
}
