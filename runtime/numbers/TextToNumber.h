#pragma once

// The text-to-number conversion behind every score box.
//
// Rules, the same whatever the locale:
//  - blanks (spaces and tabs) around the number are ignored;
//  - an optional sign, then digits with at most one decimal mark, a point '.' or a comma ',',
//    whatever the locale: "89,5" is 89.5 as "89.5" is; a comma never groups thousands;
//  - an optional exponent: 'e' or 'E', an optional sign, digits;
//  - reading stops at the first character that cannot continue the number, so "12abc" is 12,
//    "1e" is 1, and a second decimal mark ends it: "1.234,5" is 1.234;
//  - text that starts with no number gives 0 (the empty text included); "inf", "nan" and
//    hexadecimal are not numbers;
//  - a value beyond the range of a 64-bit float raises the overflow error; one too small to
//    represent becomes 0 (or the nearest tiny value).

#include <QStringView>

namespace runtime {

double textToNumber(QStringView text);

} // namespace runtime
