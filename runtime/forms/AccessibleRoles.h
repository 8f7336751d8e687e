#pragma once

// The roles screen readers give the framework's own widgets, where Qt's defaults mislead them:
// a window is a frame, whose caption a screen reader reads as the window's title (Qt makes a
// plain top-level widget a filler, which screen readers do not present as a window), and an
// announcement is a notification named by its text. Installed once, by the first window built:
// it must come after the application object, whose own accessibility factory it overrides.

namespace runtime {

void installAccessibleRoles();

} // namespace runtime
