/*
 * Runs a handler and turns an exception that leaves it into a reported message. A RuntimeError
 * gives its own message, running out of memory gives a fixed one, and any other std::exception
 * gives its what() text.
 */
#include "Handler.h"

#include "ErrorReport.h"
#include "RuntimeError.h"

#include <QString>
#include <new>

namespace runtime {

void runHandler(const std::function<void()>& handler)
{
    // RuntimeError and bad_alloc are both std::exception types, so their catch clauses must come
    // before the general one.
    try {
        handler();
    } catch (const RuntimeError& error) {
        reportError(error.message());
    } catch (const std::bad_alloc&) {
        reportError(QStringLiteral("Out of memory: the last action was not completed."));
    } catch (const std::exception& error) {
        reportError(
            QStringLiteral("Unexpected error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

} // namespace runtime
