/*
 * Wraps the compiled-in JPEG arrays as byte views and decodes them again on every BannerImage or
 * AboutImage call.
 */
#include "resources/Pictures.h"

#include "resources/EmbeddedData.h"
#include "resources/Jpeg.h"

namespace {

QByteArrayView View(const unsigned char* bytes, std::size_t size) {
    return QByteArrayView(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

} // namespace

QByteArrayView BannerJpeg() {
    return View(kBannerJpeg, kBannerJpegSize);
}
QByteArrayView AboutJpeg() {
    return View(kAboutJpeg, kAboutJpegSize);
}

// No error text is asked for, so a failed decode shows only as a null image.
QImage BannerImage() {
    return DecodeJpeg(BannerJpeg());
}
QImage AboutImage() {
    return DecodeJpeg(AboutJpeg());
}
