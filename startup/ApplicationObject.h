#pragma once

// The application object, made while Qt's messages are held back. When Qt gives up making it
// (no platform could start: no display it can reach, or a platform that is not installed or
// cannot follow its options), the program says so in one plain line, in Qt's own words, and ends
// with status 1 rather than Qt's abort. The messages Qt gives on a start that goes on are passed
// on, in their order, once the object is made (at once when Qt is told to end at a warning).

#include <QApplication>
#include <memory>

namespace startup {

std::unique_ptr<QApplication> makeApplicationObject(int& argc, char** argv);

} // namespace startup
