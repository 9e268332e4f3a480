#pragma once

// The files of resources/data, compiled in as byte arrays (see tools/EmbedFile.cmake).

#include <cstddef>

extern const unsigned char kBannerJpeg[];
extern const std::size_t kBannerJpegSize;
extern const unsigned char kAboutJpeg[];
extern const std::size_t kAboutJpegSize;
extern const unsigned char kThemeModule[];
extern const std::size_t kThemeModuleSize;
