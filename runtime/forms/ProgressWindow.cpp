#include "ProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QWidget>

namespace runtime {

namespace {

// How often the event loop turns once the window shows, in milliseconds: often enough that
// drawing and Cancel answer at once, seldom enough that the task hardly slows.
constexpr qint64 turnInterval = 40;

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

ProgressWindow::ProgressWindow(QWidget* over, QString title, QString stepsDone)
    : m_over(over), m_title(std::move(title)), m_stepsDone(std::move(stepsDone)),
      m_nextTurn(delay.count())
{
    m_clock.start();
    qApp->installEventFilter(this);
}

ProgressWindow::~ProgressWindow()
{
    // Input that came while the task ran is taken now, and dropped by the filter.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(this);
    delete m_window;
}

bool ProgressWindow::step(qint64 done)
{
    if (m_clock.elapsed() < m_nextTurn)
        return !(m_window && m_window->wasCanceled());
    if (!m_window) {
        m_window = new QProgressDialog(m_over);
        m_window->setWindowTitle(m_title);
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setRange(0, 0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->setMinimumDuration(0);
        // Escape closes the window as a rejected dialog; that too cancels the task.
        connect(m_window, &QDialog::rejected, m_window, &QProgressDialog::cancel);
        // Sized for its text before it shows, so that it opens at its full size.
        m_window->setLabelText(m_stepsDone.arg(done));
        m_window->adjustSize();
        m_window->show();
    }
    m_window->setLabelText(m_stepsDone.arg(done));
    QCoreApplication::processEvents();
    m_nextTurn = m_clock.elapsed() + turnInterval;
    return !m_window->wasCanceled();
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInput(event->type()) || !watched->isWidgetType())
        return false;
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    return !m_window || window != m_window;
}

} // namespace runtime
