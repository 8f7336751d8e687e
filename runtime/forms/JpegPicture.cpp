#include "JpegPicture.h"

#include "runtime/RuntimeError.h"

#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>

namespace runtime {

namespace {

// The library reports a fatal error by calling error_exit, which must not return: it jumps back
// to decode() with the library's own message.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    auto* errors = reinterpret_cast<ErrorJump*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a slightly damaged stream) leave the decoded picture as the library made it.
void ignoreWarning(j_common_ptr, int) {}

// Between setjmp and a jump back, only the caller's objects and trivially destructible ones
// live here, so nothing is skipped by the jump.
bool decode(const QByteArray& bytes, QSize largest, QImage& image, ErrorJump& errors)
{
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpBack;
    errors.manager.emit_message = ignoreWarning;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Four bytes a pixel in the order of QImage::Format_RGB32, the fourth set to 0xFF.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    JDIMENSION left = 0;
    JDIMENSION width = std::min<JDIMENSION>(info.output_width, JDIMENSION(largest.width()));
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width); // from column 0: the width stays as asked
    const JDIMENSION rows = std::min<JDIMENSION>(info.output_height, JDIMENSION(largest.height()));
    image = QImage(int(info.output_width), int(rows), QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "no memory for %u x %u pixels",
                      info.output_width, rows);
        std::longjmp(errors.jump, 1);
    }
    while (info.output_scanline < rows) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The rows below are never needed: stop without decoding them.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage loadJpegPicture(const QString& resource, QSize largest)
{
    if (largest.isEmpty())
        return {};
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RuntimeError(
            QStringLiteral("The picture %1 cannot be read: %2.").arg(resource, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    QImage image;
    ErrorJump errors{};
    if (!decode(bytes, largest, image, errors)) {
        throw RuntimeError(QStringLiteral("The picture %1 cannot be shown: %2.")
                               .arg(resource, QString::fromLocal8Bit(errors.message)));
    }
    return image;
}

} // namespace runtime
