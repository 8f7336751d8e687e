#include "Handler.h"

#include "runtime/RuntimeError.h"
#include "runtime/forms/ErrorReport.h"

#include <QString>
#include <new>

namespace runtime {

void runHandler(QWidget* window, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const RuntimeError& error) {
        reportError(window, error.message());
    } catch (const std::bad_alloc&) {
        reportError(window, QStringLiteral("Out of memory: the last action was not completed."));
    } catch (const std::exception& error) {
        reportError(
            window,
            QStringLiteral("Unexpected error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace runtime
