#include "ProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

namespace runtime {

namespace {

// A step is small (a record printed); the dialog is told of every hundredth, and the count it
// shows moves by as much.
constexpr qint64 stepsPerUpdate = 1000;

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgressWindow::ProgressWindow(QWidget* over, const QString& title, QString stepsDone)
    : m_stepsDone(std::move(stepsDone)), m_window(new QProgressDialog(over))
{
    m_window->setWindowTitle(title);
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setRange(0, 0);
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    m_window->setMinimumDuration(int(delay.count()));
    m_window->setLabelText(m_stepsDone.arg(0));
    // Escape closes the window as a rejected dialog; that too cancels the task.
    connect(m_window, &QDialog::rejected, m_window, &QProgressDialog::cancel);
    qApp->installEventFilter(this);
}

ProgressWindow::~ProgressWindow()
{
    delete m_window;
    // Input that came while the task ran is taken now, and dropped by the filter.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
}

bool ProgressWindow::step(qint64 done)
{
    if (done % stepsPerUpdate == 0) {
        // Qt's dialog shows itself once the task has run for its minimum duration, and from
        // then on, at each new value, draws its bar again and turns the event loop, so that
        // the windows are drawn and Cancel answers.
        m_window->setValue(int(qMin<qint64>(done / stepsPerUpdate, INT_MAX)));
        if (m_window->isVisible())
            m_window->setLabelText(m_stepsDone.arg(done));
    }
    return !m_window->wasCanceled();
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInput(event->type()) || !watched->isWidgetType())
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    return window != m_window;
}

} // namespace runtime
