#pragma once

// The one place where an error becomes something the user sees: a modal message box over the
// window whose handler failed, titled with the program's name (set once at start-up). The program
// then goes on with its windows as they were. A report may offer one way on past the failure
// ("Save as PDF…") as its default button, beside Close. The box can be replaced by another
// reporter, one that records the messages, say, so that nothing blocks.

#include <QString>
#include <functional>

class QWidget;

namespace runtime {

// Shows `message` over `window`, with `offer` as the caption of the default button when it is
// not empty; returns true when the user took the offer.
using ErrorReporter =
    std::function<bool(QWidget* window, const QString& message, const QString& offer)>;

void reportError(QWidget* window, const QString& message);
bool reportErrorWithOffer(QWidget* window, const QString& message, const QString& offer);

void setErrorReportTitle(const QString& title);

// Replaces the message box; returns the reporter that was in place.
ErrorReporter setErrorReporter(ErrorReporter reporter);

} // namespace runtime
