#include "ErrorReport.h"

#include "runtime/Program.h"

#include <QMessageBox>

namespace runtime {

namespace {

void showMessageBox(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, QString::fromLatin1(program::displayName), message);
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

void reportError(QWidget* window, const QString& message)
{
    currentReporter()(window, message);
}

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(currentReporter(), std::move(reporter));
}

} // namespace runtime
