#pragma once

// A picture carried inside the program as JPEG bytes, decoded straight through the JPEG library:
// only the top-left part that can be seen is decoded, and no image plugin is looked for or loaded,
// which keeps the first window quick to appear.

#include <QImage>
#include <QString>

namespace runtime {

// The top-left part of the JPEG picture `resource` (a resource path, or any file), at most
// `largest` (the whole picture when it is smaller), at the picture's own scale; nothing when
// `largest` is empty. Raises an error naming the picture when it cannot be read or decoded.
QImage loadJpegPicture(const QString& resource, QSize largest);

} // namespace runtime
