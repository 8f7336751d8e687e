#include "WindowTesting.h"

#include "runtime/forms/WindowRegistry.h"

#include <QApplication>
#include <QEvent>

namespace {

// Outside an ErrorRecorder, an error box would wait for a click that never comes, until the
// test's time runs out. The test stops at once instead, with the message it would have shown.
const runtime::ErrorReporter programsErrorBox =
    runtime::setErrorReporter([](QWidget*, const QString& message, const QString&) -> bool {
        qFatal("An error box opened that the test did not expect: %s", qPrintable(message));
    });

} // namespace

ErrorRecorder::ErrorRecorder(bool takeOffers)
    : m_previous(runtime::setErrorReporter(
          [this, takeOffers](QWidget* window, const QString& message, const QString& offer) {
              m_windows.append(window);
              m_messages.append(message);
              m_offers.append(offer);
              return takeOffers && !offer.isEmpty();
          }))
{
}

ErrorRecorder::~ErrorRecorder()
{
    runtime::setErrorReporter(m_previous);
}

RealErrorBox::RealErrorBox() : m_previous(runtime::setErrorReporter(programsErrorBox)) {}

RealErrorBox::~RealErrorBox()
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
