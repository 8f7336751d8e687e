#pragma once

// A long task run by a handler, on the event loop's own thread, made visible and stoppable: the
// task reports each step it has done. A task that ends within half a second shows nothing. After
// that a small window, modal over every window of the program, says how far the task has got
// and offers Cancel (Escape too); the windows keep being drawn while the task runs, as the
// event loop turns a few times a second between steps.
//
// While the task runs no other window takes a click or a key, and input given to them meanwhile
// is dropped when the task ends, never delivered afterwards: a second click on a button that
// started a long task does not start it again.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>

class QProgressDialog;
class QWidget;

namespace runtime {

class ProgressWindow : public QObject {
public:
    static constexpr std::chrono::milliseconds delay{500};

    // `title` heads the window; `stepsDone` says how far the task has got, with %L1 standing
    // for the number of steps done ("%L1 records printed").
    ProgressWindow(QWidget* over, QString title, QString stepsDone);
    ~ProgressWindow() override;

    // Returns false once the user has cancelled the task, which should then stop.
    bool step(qint64 done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_over;
    QString m_title;
    QString m_stepsDone;
    QElapsedTimer m_clock;
    qint64 m_nextTurn;
    QPointer<QProgressDialog> m_window;
};

} // namespace runtime
