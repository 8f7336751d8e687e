#include "ErrorReport.h"

#include <QMessageBox>

namespace runtime {

namespace {

QString& title()
{
    static QString title;
    return title;
}

void showMessageBox(QWidget* window, const QString& message)
{
    QMessageBox::critical(window, title(), message);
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

void setErrorReportTitle(const QString& newTitle)
{
    title() = newTitle;
}

ErrorReporter setErrorReporter(ErrorReporter reporter)
{
    return std::exchange(currentReporter(), std::move(reporter));
}

} // namespace runtime
