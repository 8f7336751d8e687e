#include "StartUp.h"

#include <QStyleFactory>

namespace runtime {

void configureApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("vantelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTELLE_VERSION));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vantelle.Vantelle"));
    // The windows are laid out to the pixel; one style everywhere keeps them so.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace runtime
