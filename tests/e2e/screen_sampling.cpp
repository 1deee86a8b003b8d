/*
 * Turns a window screenshot back into canvas pixels and counts their colours. read_canvas gets the
 * picture's place from the picture scaler, takes one window pixel per canvas pixel and matches it
 * to the nearest PC colour. Region counts, the ink mask and the rebuilt image then work from that
 * reading alone, while border_counts goes back to the screenshot with the rectangle the reading
 * holds.
 */
#include "screen_sampling.h"

#include <algorithm>
#include <limits>

#include "machines/picture/picture_scaler.h"

namespace zarn::e2e {

namespace {

using pc::kCanvasHeight;
using pc::kCanvasWidth;
using pc::PcColour;

int distance_squared(pc::Rgb a, pc::Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  // At most 195075 for components of 0 to 255, so it fits an int.
  return red * red + green * green + blue * blue;
}

std::size_t index_of(PcColour colour) {
  return static_cast<std::size_t>(colour);
}

}  // namespace

NearestColour nearest_pc_colour(pc::Rgb rgb) {
  std::size_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < pc::kPcColourRgb.size(); ++i) {
    const int distance = distance_squared(rgb, pc::kPcColourRgb[i]);
    // The strict comparison gives a tie to the lower colour number.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return {static_cast<PcColour>(best), best_distance == 0};
}

PictureRect picture_rect_for(int window_width, int window_height) {
  const machines::picture::PictureRect rect =
      machines::picture::picture_rect(window_width, window_height);
  return {rect.x, rect.y, rect.width, rect.height};
}

CanvasReading read_canvas(const RgbImage& screenshot) {
  CanvasReading reading;
  reading.picture = picture_rect_for(screenshot.width, screenshot.height);
  const PictureRect& picture = reading.picture;
  for (int y = 0; y < kCanvasHeight; ++y) {
    // The centre of canvas row y, in window pixels.
    const int window_y = picture.y + (2 * y + 1) * picture.height / (2 * kCanvasHeight);
    for (int x = 0; x < kCanvasWidth; ++x) {
      // The same for column x: in a picture 960 wide at x 0, column 0 samples window pixel 1 and
      // column 319 pixel 958. Dividing last keeps rounding errors from adding up across the row.
      const int window_x = picture.x + (2 * x + 1) * picture.width / (2 * kCanvasWidth);
      const NearestColour nearest = nearest_pc_colour(screenshot.at(window_x, window_y));
      reading.pixels[static_cast<std::size_t>(y * kCanvasWidth + x)] = nearest.colour;
      ++reading.counts[index_of(nearest.colour)];
      if (!nearest.exact) ++reading.inexact_samples;
    }
  }
  return reading;
}

ColourCounts border_counts(const RgbImage& screenshot, const PictureRect& picture) {
  ColourCounts counts{};
  for (int y = 0; y < screenshot.height; ++y) {
    const bool picture_row = y >= picture.y && y < picture.y + picture.height;
    for (int x = 0; x < screenshot.width; ++x) {
      // Skips the picture's own pixels; rows above and below it are counted whole.
      if (picture_row && x >= picture.x && x < picture.x + picture.width) continue;
      ++counts[index_of(nearest_pc_colour(screenshot.at(x, y)).colour)];
    }
  }
  return counts;
}

ColourCounts region_counts(const CanvasReading& reading, const CanvasRect& rect) {
  ColourCounts counts{};
  // Sorts the corners, then clips them. A rectangle wholly outside ends up with its bounds
  // crossed, as x -5 to -1 gives 0 to -1, so the loops count nothing.
  const int x0 = std::max(std::min(rect.x0, rect.x1), 0);
  const int x1 = std::min(std::max(rect.x0, rect.x1), kCanvasWidth - 1);
  const int y0 = std::max(std::min(rect.y0, rect.y1), 0);
  const int y1 = std::min(std::max(rect.y0, rect.y1), kCanvasHeight - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) ++counts[index_of(reading.at(x, y))];
  }
  return counts;
}

std::optional<PcColour> most_common(const ColourCounts& counts) {
  // max_element returns the first maximum, so the lower colour number wins a tie.
  const auto found = std::max_element(counts.begin(), counts.end());
  if (*found == 0) return std::nullopt;
  return static_cast<PcColour>(found - counts.begin());
}

pc::Canvas ink_canvas(const CanvasReading& reading, PcColour ink) {
  pc::Canvas canvas;
  for (std::size_t i = 0; i < canvas.pixels.size(); ++i) {
    canvas.pixels[i] = reading.pixels[i] == ink ? 3 : 0;
  }
  return canvas;
}

RgbImage canvas_image(const CanvasReading& reading) {
  RgbImage image{kCanvasWidth, kCanvasHeight, {}};
  image.pixels.reserve(reading.pixels.size());
  // Colours come from the palette, not the screenshot, so shades that were inexact there are exact
  // here.
  for (const PcColour colour : reading.pixels) image.pixels.push_back(pc::rgb_of(colour));
  return image;
}

}  // namespace zarn::e2e
