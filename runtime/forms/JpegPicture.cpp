#include "JpegPicture.h"

#include "runtime/RuntimeError.h"

#include <QFile>
#include <QLocale>
#include <QResource>
#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <jpeglib.h>

namespace runtime {

namespace {

// The decoder's state, with the way back for its errors: the library reports a fatal error by
// calling error_exit, which must not return, so it jumps back to decode() with the library's own
// message. Kept by decode()'s caller, so that nothing the jump returns to was changed in the
// frame that called setjmp.
struct Decoder {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    auto* decoder = static_cast<Decoder*>(info->client_data);
    info->err->format_message(info, decoder->message);
    std::longjmp(decoder->jump, 1);
}

// Warnings (a slightly damaged stream) leave the decoded picture as the library made it.
void ignoreWarning(j_common_ptr, int) {}

// Four bytes a pixel in the order of QImage::Format_RGB32 (0xffRRGGBB in the machine's own byte
// order), the fourth set to 0xFF.
constexpr J_COLOR_SPACE rgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Between setjmp and a jump back, only the caller's objects live here, so nothing is skipped
// by the jump.
bool decode(const QByteArray& bytes, QSize largest, QImage& image, Decoder& decoder)
{
    jpeg_decompress_struct& info = decoder.info;
    info.client_data = &decoder;
    info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = jumpBack;
    decoder.errors.emit_message = ignoreWarning;
    if (setjmp(decoder.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = rgb32;
    jpeg_start_decompress(&info);
    const JDIMENSION wanted = std::min<JDIMENSION>(info.output_width, JDIMENSION(largest.width()));
    // Colours are smoothed with the column after, so the columns are cut one block past the
    // last one wanted; the extra ones stay in the rows, past the image's width.
    const JDIMENSION block = JDIMENSION(info.max_h_samp_factor * info.min_DCT_scaled_size);
    JDIMENSION left = 0;
    JDIMENSION width = std::min<JDIMENSION>(info.output_width, (wanted / block + 1) * block);
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    const JDIMENSION rows = std::min<JDIMENSION>(info.output_height, JDIMENSION(largest.height()));
    // The rows keep the extra columns, unseen past the image's width, so nothing is copied.
    const qsizetype rowBytes = qsizetype(info.output_width) * 4;
    void* pixels = std::malloc(size_t(rowBytes) * rows);
    if (!pixels) {
        std::snprintf(decoder.message, sizeof decoder.message, "no memory for %u x %u pixels",
                      info.output_width, rows);
        std::longjmp(decoder.jump, 1);
    }
    image = QImage(static_cast<uchar*>(pixels), int(wanted), int(rows), rowBytes,
                   QImage::Format_RGB32, std::free, pixels);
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

QByteArray readPicture(const QString& resource)
{
    // A picture built into the program is used where it lies, without a file object or a copy.
    // The C locale: a picture has no translations, and the user's locale is not looked up.
    if (resource.startsWith(u':')) {
        const QResource builtIn(resource, QLocale::c());
        if (builtIn.isValid() && builtIn.data() &&
            builtIn.compressionAlgorithm() == QResource::NoCompression) {
            return QByteArray::fromRawData(reinterpret_cast<const char*>(builtIn.data()),
                                           builtIn.size());
        }
    }
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        throw RuntimeError(
            QStringLiteral("The picture %1 cannot be read: %2.").arg(resource, file.errorString()));
    }
    return file.readAll();
}

QImage decodeJpegPicture(const QByteArray& bytes, QSize largest, const QString& resource)
{
    if (largest.isEmpty())
        return {};
    QImage image;
    Decoder decoder{};
    if (!decode(bytes, largest, image, decoder)) {
        throw RuntimeError(QStringLiteral("The picture %1 cannot be shown: %2.")
                               .arg(resource, QString::fromLocal8Bit(decoder.message)));
    }
    return image;
}

QImage loadJpegPicture(const QString& resource, QSize largest)
{
    if (largest.isEmpty())
        return {};
    return decodeJpegPicture(readPicture(resource), largest, resource);
}

} // namespace runtime
