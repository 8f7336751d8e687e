#include "StartUp.h"

#include <QStyleFactory>

namespace runtime {

void configureApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("vantelle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTELLE_VERSION));
    // The windows are laid out to the pixel; one style everywhere keeps them so.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace runtime
