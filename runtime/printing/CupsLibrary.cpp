/*
 * Loads libcups (major version 2) on first use and resolves each needed function into one static
 * table that later calls share. Resolution stops at the first missing symbol. A failure throws an
 * error naming the document, and because loaded stays false, the next call tries the load again.
 */
#include "CupsLibrary.h"

#include "runtime/RuntimeError.h"

#include <QLibrary>
#include <QString>

namespace runtime {

namespace {

// Converts the pointer QLibrary returns to the exact function-pointer type; false for an absent
// symbol stops the && chain.
template <typename Function>
bool resolve(QLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

} // namespace

const CupsLibrary& cupsLibrary(const QString& document)
{
    // With a version number, QLibrary looks on Unix for the file with that major version appended,
    // libcups.so.2.
    static QLibrary library(QStringLiteral("cups"), 2);
    static CupsLibrary cups{};
    static bool loaded = false;
    if (!loaded) {
        // The && chain short-circuits: after the first missing symbol the remaining pointers stay
        // null, so the table may be used only when loaded is true.
        loaded = library.load() && resolve(library, "cupsGetDests2", &cups.getDests2) &&
                 resolve(library, "cupsGetDest", &cups.getDest) &&
                 resolve(library, "cupsFreeDests", &cups.freeDests) &&
                 resolve(library, "cupsLastError", &cups.lastError) &&
                 resolve(library, "cupsLastErrorString", &cups.lastErrorString) &&
                 resolve(library, "cupsPrintFile", &cups.printFile) &&
                 resolve(library, "cupsCopyDestInfo", &cups.copyDestInfo) &&
                 resolve(library, "cupsFindDestDefault", &cups.findDestDefault) &&
                 resolve(library, "cupsGetDestMediaByName", &cups.getDestMediaByName) &&
                 resolve(library, "ippGetString", &cups.ippGetString) &&
                 resolve(library, "cupsFreeDestInfo", &cups.freeDestInfo) &&
                 resolve(library, "cupsGetOption", &cups.getOption) &&
                 resolve(library, "ippNewRequest", &cups.ippNewRequest) &&
                 resolve(library, "ippAddString", &cups.ippAddString) &&
                 resolve(library, "cupsDoRequest", &cups.doRequest) &&
                 resolve(library, "ippFindAttribute", &cups.ippFindAttribute) &&
                 resolve(library, "ippDelete", &cups.ippDelete);
    }
    // Reached again on each later call while loading keeps failing; errorString describes the last
    // failed load or resolve.
    if (!loaded) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: the print system (CUPS) is not "
                                          "available: %2. Nothing was printed. Install it (the "
                                          "Debian package libcups2), and try again.")
                               .arg(document, library.errorString()));
    }
    return cups;
}

} // namespace runtime
