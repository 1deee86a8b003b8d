#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/video_memory.h"

namespace zarn::machines::picture {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// Where the 4:3 picture goes in an output of the given size: as large as fits, centred.
PictureRect picture_rect(int output_width, int output_height);

// The part of `rect` inside `bounds`; width and height 0 when they do not meet.
PictureRect intersection(const PictureRect& rect, const PictureRect& bounds);

// Draws a frame into an output of any size: the canvas scaled to the 4:3 picture, every canvas
// row and column the same size on screen (a pixel that straddles two of them blends the two by
// how much of each it covers), and the rest in the background colour. One pass, on the
// processor, so the picture costs the same on every graphics stack. Only the part of the output
// asked for is drawn, in as many strips of rows as the caller likes, so that a window far larger
// than the screen costs what its visible part does.
class PictureScaler {
 public:
  void set_output_size(int width, int height);
  int output_width() const { return output_width_; }
  int output_height() const { return output_height_; }
  PictureRect picture() const { return picture_; }

  // Takes the frame to draw the part `area` of the output (clipped to the output).
  void take_frame(const pc::Frame& frame, const PictureRect& area);
  PictureRect area() const { return area_; }
  // Takes canvas rows `rows` of a frame that is otherwise the one taken last (the same colours,
  // mode and canvas elsewhere), for the same area: drawing the output rows that show them then
  // gives what drawing that frame whole would.
  void retake_rows(const pc::Frame& frame, pc::CanvasRows rows);
  // The strip of the area whose pixels show any of canvas rows `rows` (height 0 for none).
  PictureRect strip_showing(pc::CanvasRows rows) const;
  // Writes rows [first_row, first_row + row_count) of the area, in output coordinates, as
  // 0xAARRGGBB pixels; `pixels` is the area's left pixel of the first row, `pitch` the row
  // length in pixels.
  void draw_rows(int first_row, int row_count, std::uint32_t* pixels, int pitch) const;

  // What the scaler holds for drawing, which follows the size of the area drawn.
  std::size_t held_bytes() const;

  // The whole output at once.
  void render(const pc::Frame& frame, std::uint32_t* pixels, int pitch);

 private:
  // For each output column (or row) of the picture: the first canvas column it covers and the
  // share, out of 256, of the next one.
  struct Sample {
    int first = 0;
    std::uint32_t next_share = 0;
  };
  static std::vector<Sample> samples(int picture_size, int canvas_size);
  void scale_rows(const pc::Frame& frame, pc::CanvasRows rows);

  int output_width_ = 0;
  int output_height_ = 0;
  PictureRect picture_{};
  std::vector<Sample> columns_;
  std::vector<Sample> rows_;

  PictureRect area_{};
  // The output columns of the area that the picture covers.
  int first_picture_column_ = 0;
  int picture_columns_ = 0;
  std::uint32_t border_ = 0;
  // The canvas rows scaled across for those columns; the rows of the picture are built from them.
  std::vector<std::uint32_t> scaled_rows_;
};

}  // namespace zarn::machines::picture
