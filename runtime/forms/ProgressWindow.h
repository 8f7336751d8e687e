#pragma once

// A long task run by a handler, on the event loop's own thread, made visible and stoppable: the
// task reports each step it has done. Qt's progress dialog shows once the task has run for half
// a second (its minimum duration), so a short task shows nothing; it is modal over every window
// of the program, says how far the task has got and offers Cancel (Escape too), and keeps the
// windows drawn while the task runs, as it turns the event loop between steps.
//
// While the task runs no other window takes a click or a key, and input given to them meanwhile
// is dropped when the task ends, never delivered afterwards: a second click on a button that
// started a long task does not start it again.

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
    ProgressWindow(QWidget* over, const QString& title, QString stepsDone);
    ~ProgressWindow() override;

    // Returns false once the user has cancelled the task, which should then stop.
    bool step(qint64 done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_stepsDone;
    QPointer<QProgressDialog> m_window;
};

} // namespace runtime
