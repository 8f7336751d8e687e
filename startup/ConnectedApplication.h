#pragma once

// The application object, made while Qt's messages are held back. When Qt gives up for want of
// a display (no platform plugin could connect), the program says in one plain line which
// display is missing, instead of Qt's generic message; when it gives up for another reason,
// Qt's messages say why. Either way the program ends with status 1 rather than Qt's abort. The
// messages Qt gives on a start that goes on are passed on, in their order, once the object is
// made (at once when Qt is told to end at a warning).

#include <QApplication>
#include <memory>

namespace startup {

std::unique_ptr<QApplication> connectApplication(int& argc, char** argv);

} // namespace startup
