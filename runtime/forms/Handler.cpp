/*
 * Runs one handler and turns any exception that leaves it into an error report over the window; a
 * matching error kind lets the user take the offered handler instead.
 */
#include "Handler.h"

#include "runtime/forms/ErrorReport.h"

#include <new>

namespace runtime {

void runHandler(QWidget* window, const std::function<void()>& handler, const Offer* offer)
{
    bool offerTaken = false;
    try {
        handler();
    } catch (const RuntimeError& error) {
        if (offer && error.kind() == offer->when)
            offerTaken = reportErrorWithOffer(window, error.message(), offer->caption);
        else
            reportError(window, error.message());
    } catch (const std::bad_alloc&) {
        reportError(window, QStringLiteral("Out of memory: the last action was not completed."));
    } catch (const std::exception& error) {
        reportError(
            window,
            QStringLiteral("Unexpected error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
    // Runs outside the catch blocks and with no offer, so the offered handler's own errors are
    // reported plainly and never offer it again.
    if (offerTaken)
        runHandler(window, offer->handler);
}

} // namespace runtime
