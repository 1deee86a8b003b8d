#pragma once

#include <cstdint>
#include <vector>

#include "machine/video_memory.h"

namespace zarn::machine::sdl {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where the 4:3 picture goes in an output of the given size: as large as fits, centred.
PictureRect picture_rect(int output_width, int output_height);

// Draws a frame into an output of any size: the canvas scaled to the 4:3 picture, every canvas
// row and column the same size on screen (a pixel that straddles two of them blends the two by
// how much of each it covers), and the rest in the background colour. One pass, on the
// processor, so the picture costs the same on every graphics stack.
class PictureScaler {
 public:
  void set_output_size(int width, int height);
  int output_width() const { return output_width_; }
  int output_height() const { return output_height_; }
  PictureRect picture() const { return picture_; }

  // Writes 0xAARRGGBB pixels; `pitch` is the output's row length in pixels.
  void render(const Frame& frame, std::uint32_t* pixels, int pitch) const;

 private:
  // For each output column (or row) of the picture: the first canvas column it covers and the
  // share, out of 256, of the next one.
  struct Sample {
    int first = 0;
    std::uint32_t next_share = 0;
  };
  static std::vector<Sample> samples(int picture_size, int canvas_size);

  int output_width_ = 0;
  int output_height_ = 0;
  PictureRect picture_{};
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
  // The canvas rows scaled across, then the rows of the picture built from them.
  mutable std::vector<std::uint32_t> scaled_rows_;
};

}  // namespace zarn::machine::sdl
