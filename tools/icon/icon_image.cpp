/*
 * Scales a part of the canvas to an RGB picture by averaging areas, and sets a picture in the
 * middle of a plain square. For a maskable icon, maskable_inner_size gives the side to scale to,
 * and centred_on then fills the rest with background.
 */
#include "tools/icon/icon_image.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zarn::icon {

namespace {

// The share of canvas cell [cell, cell + 1) that lies in [from, to).
double overlap(int cell, double from, double to) {
  // The outer max turns the negative length of ranges that don't meet into 0. Cell 43 against
  // [43.75, 47.5) gives 0.25.
  return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, static_cast<double>(cell)));
}

std::uint8_t channel(double sum, double area) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(sum / area), 0L, 255L));
}

}  // namespace

RgbImage scaled_region(const pc::Frame& frame, CanvasRegion region, int width, int height) {
  RgbImage image{width, height, {}};
  image.pixels.reserve(static_cast<std::size_t>(width * height));
  // Steps may be fractions: 240 columns from x = 40 scaled to 64 pixels give 3.75 each, so pixel 1
  // averages columns 43.75 to 47.5.
  const double step_x = static_cast<double>(region.width) / width;
  const double step_y = static_cast<double>(region.height) / height;
  for (int y = 0; y < height; ++y) {
    const double top = region.y + y * step_y;
    const double bottom = top + step_y;
    for (int x = 0; x < width; ++x) {
      const double left = region.x + x * step_x;
      const double right = left + step_x;
      std::array<double, 3> sum{};
      double area = 0;
      // Truncation starts at the row that holds the top edge. Rows past the canvas add to neither
      // sum nor area, so they don't darken the average.
      for (int row = static_cast<int>(top); row < bottom && row < pc::kCanvasHeight; ++row) {
        const double share_y = overlap(row, top, bottom);
        for (int column = static_cast<int>(left); column < right && column < pc::kCanvasWidth;
             ++column) {
          const double share = share_y * overlap(column, left, right);
          const pc::Rgb rgb =
              pc::rgb_of(pc::shown_colour(frame.colours, frame.canvas.at(column, row)));
          sum[0] += share * rgb.red;
          sum[1] += share * rgb.green;
          sum[2] += share * rgb.blue;
          area += share;
        }
      }
      image.pixels.push_back({channel(sum[0], area), channel(sum[1], area), channel(sum[2], area)});
    }
  }
  return image;
}

// A size of 512 gives 289.6, so 289; rounding up would push the corners out of the circle.
int maskable_inner_size(int size) {
  // The safe zone's diameter, 0.8 of the size, is the square's diagonal.
  return static_cast<int>(std::floor(size * 0.8 / std::sqrt(2.0)));
}

RgbImage centred_on(const RgbImage& picture, int size, pc::Rgb background) {
  RgbImage icon{size, size,
                std::vector<pc::Rgb>(static_cast<std::size_t>(size * size), background)};
  // The picture must be no larger than the icon, or the indexes below leave it. An odd remainder
  // puts the extra pixel right and below: 289 in 512 leaves 111 and 112.
  const int left = (size - picture.width) / 2;
  const int top = (size - picture.height) / 2;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      icon.pixels[static_cast<std::size_t>((top + y) * size + left + x)] = picture.at(x, y);
    }
  }
  return icon;
}

}  // namespace zarn::icon
