#pragma once

// A picture carried inside the program as JPEG bytes, decoded straight through the JPEG library:
// only the top-left part that can be seen is decoded, and no image plugin is looked for or loaded,
// which keeps the first window quick to appear.

#include <QImage>
#include <QString>

namespace runtime {

// The bytes of the picture `resource` (a resource path, or any file). Raises an error naming it
// when it cannot be read.
QByteArray readPicture(const QString& resource);

// The top-left part of the JPEG picture in `bytes`, at most `largest` (the whole picture when it
// is smaller), at the picture's own scale; nothing when `largest` is empty. Raises an error
// naming `resource` when it cannot be decoded. Safe on any thread, before the application
// object exists too: it uses no Qt object, only the library and an image.
QImage decodeJpegPicture(const QByteArray& bytes, QSize largest, const QString& resource);

// The two above in one.
QImage loadJpegPicture(const QString& resource, QSize largest);

} // namespace runtime
