#pragma once

#include <cstdint>
#include <vector>

#include "pc/palette.h"
#include "pc/video_memory.h"

namespace zarn::icon {

// An RGB picture, row after row from the top left.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<pc::Rgb> pixels;

  pc::Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A part of the canvas, in canvas pixels.
struct CanvasRegion {
  int x;
  int y;
  int width;
  int height;
};

// The part of the canvas that makes the icon: both tracks and the title above them, full
// height. At the 4:3 shape of the picture a canvas pixel is 6/5 as tall as it is wide, so these
// 240 columns and 200 rows show as a square.
inline constexpr CanvasRegion kIconRegion{40, 0, 240, 200};

// The region of a frame in the colours it shows, scaled to `width` x `height` pixels: each
// pixel is the average of the canvas area it covers.
RgbImage scaled_region(const pc::Frame& frame, CanvasRegion region, int width, int height);

// The side of the largest square that a home screen's mask of any shape leaves whole: the
// square inside the circle of 40 % of the icon's size about its centre (a maskable icon's safe
// zone), rounded down.
int maskable_inner_size(int size);

// A `size` x `size` icon of `background` with `picture` in its middle.
RgbImage centred_on(const RgbImage& picture, int size, pc::Rgb background);

}  // namespace zarn::icon
