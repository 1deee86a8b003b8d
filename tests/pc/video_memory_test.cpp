/*
 * Checks which canvas rows VideoMemory reports as changed from one take_if_changed() to the next.
 * Drawings add up until a take, which hands over the frame and starts the count afresh. A
 * CanvasRows is a first row and a number of rows.
 */
#include "pc/video_memory.h"

#include <gtest/gtest.h>

#include <functional>

namespace zarn::pc {
namespace {

void set_pixel(VideoMemory& video, int x, int y, std::uint8_t colour) {
  video.draw([&](Canvas& canvas) { canvas.at(x, y) = colour; });
}

TEST(VideoMemoryTest, TellsTheCanvasRowsChangedSinceTheLastTake) {
  // One span covers the changes, so pixels in rows 3 and 9 give {3, 7}, the untouched rows between
  // included. A drawing that leaves the pixels as they were still counts as something to take,
  // with no rows in it.
  const struct {
    const char* name;
    std::function<void(VideoMemory&)> change;
    CanvasRows expected;
  } cases[] = {
      {"one pixel", [](VideoMemory& v) { set_pixel(v, 7, 5, 2); }, {5, 1}},
      {"the first row", [](VideoMemory& v) { set_pixel(v, 0, 0, 1); }, {0, 1}},
      {"the last row", [](VideoMemory& v) { set_pixel(v, 319, 199, 3); }, {199, 1}},
      {"two rows: all between them",
       [](VideoMemory& v) {
         set_pixel(v, 1, 3, 1);
         set_pixel(v, 300, 9, 1);
       },
       {3, 7}},
      {"a drawing that leaves every pixel as it was",
       [](VideoMemory& v) { set_pixel(v, 10, 10, 0); },
       {0, 0}},
      {"a drawing undone before the take",
       [](VideoMemory& v) {
         set_pixel(v, 10, 10, 2);
         set_pixel(v, 10, 10, 0);
       },
       {0, 0}},
      {"the colours",
       [](VideoMemory& v) {
         v.set_colours({PcColour::blue, 0, false});
       },
       kAllCanvasRows},
      {"the mode", [](VideoMemory& v) { v.set_mode(VideoMode::four_colour); }, kAllCanvasRows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VideoMemory video;
    Frame frame;
    CanvasRows rows;
    // A fresh video memory has a frame to take, with all its rows; it must be taken first, or it
    // would hide the rows of the change under test.
    ASSERT_TRUE(video.take_if_changed(frame, &rows));
    EXPECT_EQ(rows, kAllCanvasRows) << "the first take";
    EXPECT_FALSE(video.take_if_changed(frame, &rows));
    c.change(video);
    ASSERT_TRUE(video.take_if_changed(frame, &rows));
    EXPECT_EQ(rows, c.expected);
  }
}

TEST(VideoMemoryTest, RowsChangedAddUpOverTheDrawingsBetweenTwoTakes) {
  VideoMemory video;
  Frame frame;
  ASSERT_TRUE(video.take_if_changed(frame));
  set_pixel(video, 5, 40, 1);
  CanvasRows rows;
  ASSERT_TRUE(video.take_if_changed(frame, &rows));
  EXPECT_EQ(rows, (CanvasRows{40, 1}));
  set_pixel(video, 5, 60, 1);
  set_pixel(video, 5, 50, 1);
  ASSERT_TRUE(video.take_if_changed(frame, &rows));
  // Rows 60 and 50, drawn in that order, span 60 - 50 + 1 = 11 rows.
  EXPECT_EQ(rows, (CanvasRows{50, 11})) << "row 40 was taken already";
  EXPECT_EQ(frame.canvas.at(5, 40), 1);
}

}  // namespace
}  // namespace zarn::pc
