#pragma once

// A window's pictures decoded on threads of their own before the window is built: the program's
// start begins with its first window's pictures, which are then ready by the time the
// application has connected to the display. Building the window takes each picture from here,
// or decodes it then when it was not begun ahead.

#include "runtime/forms/WindowDefinition.h"

#include <QImage>
#include <QSize>

namespace runtime {

// The part of a picture control that can ever be seen: the picture is shown at its own size
// from the control's top-left corner, and neither the control nor its window changes size.
QSize seenPictureSize(const WindowDefinition& window, const ControlDefinition& picture);

// Begins decoding every picture of `window`.
void decodePicturesAhead(const WindowDefinition& window);

// The seen part of `picture`, decoded ahead or now. Raises the error decoding raised.
QImage seenPicture(const WindowDefinition& window, const ControlDefinition& picture);

} // namespace runtime
