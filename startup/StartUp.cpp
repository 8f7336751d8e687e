#include "StartUp.h"

#include "runtime/files/FileSizeLimit.h"
#include "runtime/forms/ErrorReport.h"
#include "runtime/forms/VisibleFocusStyle.h"
#include "runtime/printing/PageMemory.h"
#include "startup/ProgramNames.h"

#include <QApplication>

namespace startup {

void configureApplication()
{
    runtime::failWritesPastTheFileSizeLimit();
    runtime::keepPageBuffersInTheHeap();
    QCoreApplication::setApplicationName(QString::fromLatin1(program::commandName));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTELLE_VERSION));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program::desktopFileName));
    // The windows are laid out to the pixel; one style everywhere keeps them so, with the
    // focus shown from the first frame.
    QApplication::setStyle(new runtime::VisibleFocusStyle(QStringLiteral("Fusion")));
    runtime::setErrorReportTitle(QString::fromLatin1(program::displayName));
}

} // namespace startup
