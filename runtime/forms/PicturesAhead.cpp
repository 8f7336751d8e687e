#include "PicturesAhead.h"

#include "runtime/RuntimeError.h"
#include "runtime/forms/JpegPicture.h"

#include <QThread>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

namespace runtime {

namespace {

struct PictureAhead {
    QString resource;
    QSize seen;
    std::future<QImage> image;
};

// Only ever used from the thread that builds the windows.
std::vector<PictureAhead>& picturesAhead()
{
    static std::vector<PictureAhead> pictures;
    return pictures;
}

} // namespace

QSize seenPictureSize(const WindowDefinition& window, const ControlDefinition& picture)
{
    const TwipsRect& place = picture.place;
    // Within a frame the place is the frame's, so the window's edge is a bound that holds too.
    const QSize inWindow(pixels(window.clientWidth) - pixels(place.left),
                         pixels(window.clientHeight) - pixels(place.top));
    return QSize(pixels(place.width), pixels(place.height)).boundedTo(inWindow);
}

void decodePicturesAhead(const WindowDefinition& window)
{
    // Qt takes the first thread that asks for its thread object for the program's main thread:
    // this one, before any decoding thread starts. Those only decode.
    QThread::currentThread();
    for (const ControlDefinition& control : window.controls) {
        const QSize seen = seenPictureSize(window, control);
        if (control.kind != ControlKind::Picture || seen.isEmpty())
            continue;
        QByteArray bytes;
        try {
            bytes = readPicture(control.picture);
        } catch (const RuntimeError&) {
            continue; // reported when the window is built, where errors are
        }
        try {
            picturesAhead().push_back({control.picture, seen,
                                       std::async(std::launch::async, decodeJpegPicture,
                                                  std::move(bytes), seen, control.picture)});
        } catch (const std::system_error&) {
            // No thread to be had: the window decodes the picture when it is built.
        }
    }
}

QImage seenPicture(const WindowDefinition& window, const ControlDefinition& picture)
{
    const QSize seen = seenPictureSize(window, picture);
    std::vector<PictureAhead>& ahead = picturesAhead();
    for (auto it = ahead.begin(); it != ahead.end(); ++it) {
        if (it->resource == picture.picture && it->seen == seen) {
            std::future<QImage> image = std::move(it->image);
            ahead.erase(it);
            return image.get();
        }
    }
    return loadJpegPicture(picture.picture, seen);
}

} // namespace runtime
