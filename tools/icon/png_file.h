#pragma once

#include <string>

#include "tools/icon/icon_image.h"

namespace zarn::icon {

// The bytes of a PNG file of the picture: 8-bit RGB, no interlacing.
std::string encode_png(const RgbImage& image);

}  // namespace zarn::icon
