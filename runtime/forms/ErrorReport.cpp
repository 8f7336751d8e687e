#include "ErrorReport.h"

#include <QMessageBox>
#include <QPushButton>

namespace runtime {

namespace {

QString& title()
{
    static QString title;
    return title;
}

bool showMessageBox(QWidget* window, const QString& message, const QString& offer)
{
    if (offer.isEmpty()) {
        QMessageBox::critical(window, title(), message);
        return false;
    }
    QMessageBox box(QMessageBox::Critical, title(), message, QMessageBox::Close, window);
    QPushButton* taken = box.addButton(offer, QMessageBox::AcceptRole);
    box.setDefaultButton(taken);
    box.setEscapeButton(QMessageBox::Close);
    box.exec();
    return box.clickedButton() == taken;
}

ErrorReporter& currentReporter()
{
    static ErrorReporter reporter = showMessageBox;
    return reporter;
}

} // namespace

void reportError(QWidget* window, const QString& message)
{
    currentReporter()(window, message, QString());
}

bool reportErrorWithOffer(QWidget* window, const QString& message, const QString& offer)
{
    return currentReporter()(window, message, offer);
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
