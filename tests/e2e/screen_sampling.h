#pragma once

#include <array>
#include <optional>

#include "pc/canvas.h"
#include "pc/palette.h"
#include "ppm_image.h"

namespace zarn::e2e {

// The PC colour closest to an RGB value, and whether it is that colour exactly.
struct NearestColour {
  pc::PcColour colour;
  bool exact;
};
NearestColour nearest_pc_colour(pc::Rgb rgb);

using ColourCounts = std::array<int, 16>;

// Where the picture lies in a window of a size, as the presenter places it.
struct PictureRect {
  int x;
  int y;
  int width;
  int height;
};
PictureRect picture_rect_for(int window_width, int window_height);

// The 320x200 canvas read back from a screenshot of the window, one PC colour per pixel.
struct CanvasReading {
  PictureRect picture{};
  std::array<pc::PcColour, pc::kCanvasWidth * pc::kCanvasHeight> pixels{};
  ColourCounts counts{};
  int inexact_samples = 0;  // samples that were not exactly one of the 16 colours

  pc::PcColour at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * pc::kCanvasWidth + x)];
  }
};

// Samples the centre of every canvas pixel inside the picture rectangle.
CanvasReading read_canvas(const RgbImage& screenshot);

// The colours of the window outside the picture; all zero when the picture fills it.
ColourCounts border_counts(const RgbImage& screenshot, const PictureRect& picture);

// A rectangle of canvas pixels given by two corners, both included.
struct CanvasRect {
  int x0;
  int y0;
  int x1;
  int y1;
};

// The colours of the canvas pixels in a rectangle, clipped to the canvas.
ColourCounts region_counts(const CanvasReading& reading, const CanvasRect& rect);

// The most common colour of a count; nullopt if nothing was counted.
std::optional<pc::PcColour> most_common(const ColourCounts& counts);

// The canvas with colour number 3 where the reading shows the ink colour and 0 elsewhere, as the
// text grid reader expects.
pc::Canvas ink_canvas(const CanvasReading& reading, pc::PcColour ink);

// The reading as a 320x200 picture in the exact PC colours.
RgbImage canvas_image(const CanvasReading& reading);

}  // namespace zarn::e2e
