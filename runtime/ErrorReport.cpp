/*
 * Sends error messages to one replaceable reporter, which by default is a critical message box
 * over the active window. setErrorReporter swaps it in and returns the previous reporter so that
 * the caller can put it back.
 */
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace runtime {

namespace {

void showMessageBox(const QString& message)
{
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Vantelle"), message);
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

void reportError(const QString& message)
{
    currentReporter()(message);
}

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(currentReporter(), std::move(reporter));
}

} // namespace runtime
