#pragma once

// JPEG decoding with libjpeg, straight into a QImage.

#include <QByteArrayView>
#include <QImage>
#include <QString>

// Pictures larger than this on either side are refused before any pixel memory is taken.
inline constexpr int kMaxJpegSide = 8192;

// Decodes a baseline or progressive JPEG (grey or colour) into an RGB32 image. Corrupt,
// truncated, oversized or non-JPEG input gives a null image and, if error is given, a
// message saying why.
QImage DecodeJpeg(QByteArrayView data, QString* error = nullptr);
