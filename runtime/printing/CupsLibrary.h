#pragma once

// The CUPS functions the printer uses, loaded the first time something is printed rather than
// when the program starts: libcups brings some twenty libraries with it (TLS, Kerberos, mDNS),
// and loading them at start-up would slow the cover and grow the program for a report that may
// never be printed.

#include <QString>
#include <cups/cups.h>

namespace runtime {

struct CupsLibrary {
    decltype(&::cupsGetDests2) getDests2;
    decltype(&::cupsGetDest) getDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::cupsPrintFile) printFile;
    decltype(&::cupsCopyDestInfo) copyDestInfo;
    decltype(&::cupsFindDestDefault) findDestDefault;
    decltype(&::cupsGetDestMediaByName) getDestMediaByName;
    decltype(&::ippGetString) ippGetString;
    decltype(&::cupsFreeDestInfo) freeDestInfo;
    decltype(&::cupsGetOption) getOption;
    decltype(&::ippNewRequest) ippNewRequest;
    decltype(&::ippAddString) ippAddString;
    decltype(&::cupsDoRequest) doRequest;
    decltype(&::ippFindAttribute) ippFindAttribute;
    decltype(&::ippDelete) ippDelete;
};

// Raises an error naming `document` when the library cannot be loaded.
const CupsLibrary& cupsLibrary(const QString& document);

} // namespace runtime
