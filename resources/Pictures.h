#pragma once

// The program's two pictures, decoded from the JPEG files compiled into it.

#include <QByteArrayView>
#include <QImage>

// The banner across the top of the main window, 801 x 89.
QImage BannerImage();
// The About window's picture, 215 x 206.
QImage AboutImage();

// The embedded JPEG files themselves.
QByteArrayView BannerJpeg();
QByteArrayView AboutJpeg();
