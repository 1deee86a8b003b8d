/*
 * Scales a frame in two steps, across and then down. set_output_size places the picture and works
 * out which canvas columns and rows each output pixel covers; take_frame clips the area and scales
 * every canvas row across into scaled_rows_; draw_rows builds output rows from one or two of those
 * and fills the rest with the border colour. They must be called in that order, and a new output
 * size needs a new take_frame before drawing. retake_rows refreshes some of the scaled rows in
 * place, and strip_showing tells which output rows then need drawing again.
 */
#include "machines/picture/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "machines/picture/pc_colour_argb.h"

namespace zarn::machines::picture {

namespace {

constexpr std::uint32_t kWhole = 256;

// Averages each channel by its share, rounding down: 0 and 255 with a second share of 64 give 255
// * 64 / 256 = 63. Alpha is set to opaque, not blended.
std::uint32_t blend(std::uint32_t first, std::uint32_t second, std::uint32_t second_share) {
  if (second_share == 0 || first == second) return first;
  const std::uint32_t first_share = kWhole - second_share;
  const auto channel = [&](int shift) {
    const std::uint32_t a = (first >> shift) & 0xFFu;
    const std::uint32_t b = (second >> shift) & 0xFFu;
    return ((a * first_share + b * second_share) / kWhole) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

// The tighter side decides: 1920x1080 gives 1440x1080 at x 240, and 1000x1000 gives 1000x750 at y
// 125. The picture is at least 1x1 even if the output is empty, so take_frame clips it to the
// output.
PictureRect picture_rect(int output_width, int output_height) {
  // 4:3 as the monitors of the time showed the 320x200 canvas.
  int width = std::min(output_width, output_height * 4 / 3);
  int height = width * 3 / 4;
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

PictureRect intersection(const PictureRect& rect, const PictureRect& bounds) {
  const int left = std::max(rect.x, bounds.x);
  const int top = std::max(rect.y, bounds.y);
  const int right = std::min(rect.x + rect.width, bounds.x + bounds.width);
  const int bottom = std::min(rect.y + rect.height, bounds.y + bounds.height);
  // Right and bottom edges are exclusive, so rectangles that only touch do not meet.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

// Positions are kept multiplied by picture_size, so the edges are exact whole numbers. With 200
// canvas rows on 300 picture rows, output row 1 runs from 200 to 400 and the boundary lies at 300:
// half of it is in canvas row 1, a share of 128.
std::vector<PictureScaler::Sample> PictureScaler::samples(int picture_size, int canvas_size) {
  std::vector<Sample> result(static_cast<std::size_t>(picture_size));
  for (int out = 0; out < picture_size; ++out) {
    // The output pixel covers canvas positions [out, out + 1) * canvas / picture.
    const long long start = static_cast<long long>(out) * canvas_size;
    const long long end = start + canvas_size;
    int first = static_cast<int>(start / picture_size);
    const long long boundary = static_cast<long long>(first + 1) * picture_size;
    std::uint32_t next_share = 0;
    if (picture_size < canvas_size) {
      // A pixel may now cover more than two canvas pixels, so it takes the one at its middle,
      // unblended.
      first = static_cast<int>((start + end) / 2 / picture_size);  // smaller than the canvas
    } else if (end > boundary && first + 1 < canvas_size) {
      // A share above 0 means that first + 1 is on the canvas; scale_rows and draw_rows read that
      // neighbour without checking.
      next_share = static_cast<std::uint32_t>((end - boundary) * kWhole / canvas_size);
    }
    result[static_cast<std::size_t>(out)] = {first, next_share};
  }
  return result;
}

void PictureScaler::set_output_size(int width, int height) {
  if (width == output_width_ && height == output_height_) return;
  output_width_ = width;
  output_height_ = height;
  picture_ = picture_rect(width, height);
  columns_ = samples(picture_.width, pc::kCanvasWidth);
  rows_ = samples(picture_.height, pc::kCanvasHeight);
}

void PictureScaler::take_frame(const pc::Frame& frame, const PictureRect& area) {
  area_ = intersection(area, {0, 0, output_width_, output_height_});
  // Uses the picture's own top and height so that only the columns are clipped: an area wholly
  // above or below the picture still gets its columns.
  const PictureRect across =
      intersection({area_.x, picture_.y, area_.width, picture_.height}, picture_);
  first_picture_column_ = across.x;
  picture_columns_ = across.width;

  const auto width = static_cast<std::size_t>(picture_columns_);
  // Holds every canvas row, whichever output rows the area has, so that a canvas row number
  // indexes it directly.
  const std::size_t size = width * pc::kCanvasHeight;
  // Memory follows the size back down after a large window.
  if (scaled_rows_.capacity() > 2 * size) scaled_rows_ = std::vector<std::uint32_t>();
  scaled_rows_.resize(size);
  scale_rows(frame, pc::kAllCanvasRows);
}

// Relies on the area and column range of the last take_frame. Rows off the canvas are dropped:
// first -2 with count 5 redoes rows 0 to 2.
void PictureScaler::retake_rows(const pc::Frame& frame, pc::CanvasRows rows) {
  const int first = std::max(rows.first, 0);
  const int end = std::min(rows.first + rows.count, pc::kCanvasHeight);
  if (end > first) scale_rows(frame, {first, end - first});
}

PictureRect PictureScaler::strip_showing(pc::CanvasRows rows) const {
  const int canvas_end = rows.first + rows.count;
  const auto shows = [&](const Sample& row) {
    // A blended row shows two canvas rows. In the 200 to 300 case, canvas row 1 shows in picture
    // rows 1 and 2.
    const int last = row.next_share == 0 ? row.first : row.first + 1;
    return last >= rows.first && row.first < canvas_end;
  };
  // The rows of the picture follow the canvas downwards.
  int first = 0;
  const int height = static_cast<int>(rows_.size());
  while (first < height && !shows(rows_[static_cast<std::size_t>(first)])) ++first;
  int end = first;
  while (end < height && shows(rows_[static_cast<std::size_t>(end)])) ++end;
  const PictureRect strip{area_.x, picture_.y + first, area_.width, end - first};
  return intersection(strip, area_);
}

void PictureScaler::scale_rows(const pc::Frame& frame, pc::CanvasRows rows) {
  std::array<std::uint32_t, 4> shown{};
  for (std::size_t number = 0; number < shown.size(); ++number) {
    shown[number] = argb_of(pc::shown_colour(frame.colours, static_cast<std::uint8_t>(number)));
  }
  border_ = shown[0];

  const auto width = static_cast<std::size_t>(picture_columns_);
  // columns_ counts from the picture's left edge, while first_picture_column_ is an output
  // coordinate.
  const auto first_column = static_cast<std::size_t>(first_picture_column_ - picture_.x);
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    const std::uint8_t* canvas_row = frame.canvas.row(y);
    std::uint32_t* scaled = scaled_rows_.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      const Sample& column = columns_[first_column + x];
      // The mask keeps the index within the four colours.
      const std::uint32_t left = shown[canvas_row[column.first] & 3u];
      scaled[x] = column.next_share == 0
                      ? left
                      : blend(left, shown[canvas_row[column.first + 1] & 3u], column.next_share);
    }
  }
}

void PictureScaler::draw_rows(int first_row, int row_count, std::uint32_t* pixels,
                              int pitch) const {
  const int begin = std::max(first_row, area_.y);
  const int end = std::min(first_row + row_count, area_.y + area_.height);
  const auto width = static_cast<std::size_t>(picture_columns_);
  const int border_before = first_picture_column_ - area_.x;
  const int border_after = area_.width - border_before - picture_columns_;
  for (int y = begin; y < end; ++y) {
    // Counted from first_row, not begin, so rows keep their place in the buffer when the area cuts
    // off the top; rows outside the area are not written.
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y - first_row) * pitch;
    const int picture_y = y - picture_.y;
    // With no picture columns the border widths below may not fit the area, so the whole row is
    // filled here.
    if (picture_y < 0 || picture_y >= picture_.height || width == 0) {
      std::fill(out, out + area_.width, border_);
      continue;
    }
    std::fill(out, out + border_before, border_);
    std::uint32_t* picture_row = out + border_before;
    std::fill(picture_row + width, picture_row + width + border_after, border_);
    const Sample& row = rows_[static_cast<std::size_t>(picture_y)];
    const std::uint32_t* upper = scaled_rows_.data() + static_cast<std::size_t>(row.first) * width;
    if (row.next_share == 0) {
      std::memcpy(picture_row, upper, width * sizeof(std::uint32_t));
      continue;
    }
    // Canvas rows lie one after another in scaled_rows_, so the next one starts width pixels on.
    const std::uint32_t* lower = upper + width;
    for (std::size_t x = 0; x < width; ++x)
      picture_row[x] = blend(upper[x], lower[x], row.next_share);
  }
}

// Counts capacity, not size, as that is the memory really held.
std::size_t PictureScaler::held_bytes() const {
  return scaled_rows_.capacity() * sizeof(std::uint32_t) +
         (columns_.capacity() + rows_.capacity()) * sizeof(Sample);
}

void PictureScaler::render(const pc::Frame& frame, std::uint32_t* pixels, int pitch) {
  take_frame(frame, {0, 0, output_width_, output_height_});
  draw_rows(0, output_height_, pixels, pitch);
}

}  // namespace zarn::machines::picture
