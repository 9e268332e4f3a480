#include "resources/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// DecodeInto. Warnings (corrupt or truncated data) are counted, and count as failure too.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, manager->message);
    std::longjmp(manager->escape, 1);
}

void OnMessage(j_common_ptr cinfo) {
    // Keep the first warning for the error text; never print to the console.
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (manager->message[0] == '\0')
        (*cinfo->err->format_message)(cinfo, manager->message);
}

// Everything between setjmp and a possible longjmp is plain data or lives in the caller, so
// the jump skips no destructor. Returns an empty string on success, else the reason.
const char* DecodeInto(jpeg_decompress_struct& cinfo, ErrorManager& errors,
                       const unsigned char* bytes, unsigned long size, QImage& image) {
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    errors.message[0] = '\0';
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return errors.message;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes, size);
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width > unsigned(kMaxJpegSide) || cinfo.image_height > unsigned(kMaxJpegSide)) {
        jpeg_destroy_decompress(&cinfo);
        return "picture too large";
    }
    cinfo.out_color_space = JCS_RGB; // grey pictures are expanded; CMYK is refused here
    jpeg_start_decompress(&cinfo);
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        return "out of memory";
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const bool damaged = errors.base.num_warnings > 0;
    jpeg_destroy_decompress(&cinfo);
    return damaged ? errors.message : "";
}

} // namespace

QImage DecodeJpeg(QByteArrayView data, QString* error) {
    if (data.size() < 4) {
        if (error)
            *error = "not a JPEG picture: too short";
        return {};
    }
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    QImage image;
    const char* failure =
        DecodeInto(cinfo, errors, reinterpret_cast<const unsigned char*>(data.data()),
                   static_cast<unsigned long>(data.size()), image);
    if (failure[0] != '\0') {
        if (error)
            *error = QString::fromLatin1(failure);
        return {};
    }
    if (error)
        error->clear();
    return image.convertToFormat(QImage::Format_RGB32);
}
