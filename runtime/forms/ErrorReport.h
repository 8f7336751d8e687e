#pragma once

// The one place where an error becomes something the user sees: a modal message box over the
// window whose handler failed, titled with the program's name (set once at start-up). The program
// then goes on with its windows as they were. The box can be replaced by another reporter, one
// that records the messages, say, so that nothing blocks.

#include <QString>
#include <functional>

class QWidget;

namespace runtime {

using ErrorReporter = std::function<void(QWidget* window, const QString& message)>;

void reportError(QWidget* window, const QString& message);

void setErrorReportTitle(const QString& title);

// Replaces the message box; returns the reporter that was in place.
ErrorReporter setErrorReporter(ErrorReporter reporter);

} // namespace runtime
