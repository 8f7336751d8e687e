#pragma once

// Turns an errno value into the plain words a user reads after "Cannot ...: ".

#include <QString>

namespace runtime {

QString systemReason(int errorNumber);

} // namespace runtime
