#include "ErrorReport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace runtime {

namespace {

QString& title()
{
    static QString title;
    return title;
}

// The most characters a box shows with no place to wrap them.
constexpr qsizetype longestUnbrokenRun = 50;

// A box never grows wider than the screen. Qt wraps a line at its spaces and after a path's
// slashes; a run of characters with neither, longer than a line holds (a name too long for the
// system, say), is given places to wrap between whole characters every longestUnbrokenRun
// characters: zero-width spaces, neither seen nor spoken.
QString withPlacesToWrap(const QString& message)
{
    QString shown;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, message);
    qsizetype run = 0; // characters since the last place to wrap
    qsizetype from = 0;
    for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
        const QStringView character = QStringView(message).sliced(from, to - from);
        from = to;
        if (run == longestUnbrokenRun) {
            shown += QChar(0x200B);
            run = 0;
        }
        shown += character;
        const bool placeToWrap = character.front().isSpace() || character == u"/";
        run = placeToWrap ? 0 : run + 1;
    }
    return shown;
}

bool showMessageBox(QWidget* window, const QString& text, const QString& offer)
{
    const QString message = withPlacesToWrap(text);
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
