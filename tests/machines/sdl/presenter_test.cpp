/*
 * Presents frames to a window on SDL's dummy driver and compares its pixels with the same frame
 * scaled afresh. A change is made in a VideoMemory, take_if_changed hands out the frame and its
 * changed rows, and present gets both. Each test presents twice, because drawing only some rows
 * relies on what the window already shows.
 */
#include "machines/sdl/presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "machines/picture/picture_scaler.h"
#include "pc/video_memory.h"

namespace zarn::machines::sdl {
namespace {

// SDL's dummy video driver: a window surface in plain memory, shown to nobody.
class PresenterTest : public ::testing::Test {
 protected:
  PresenterTest() {
    // SDL reads this variable when video starts, so it must be set before the call below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The result is kept for the tests to assert, since a fatal gtest assertion cannot be used in
    // a constructor.
    initialised_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  ~PresenterTest() override {
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
  }

  static SDL_Window* window_of(const Presenter& presenter) {
    return SDL_GetWindowFromID(presenter.window_id());
  }

  // What the window shows, one 0xRRGGBB value a pixel.
  static std::vector<std::uint32_t> shown(const Presenter& presenter) {
    // Asked for at each call, because resizing a window makes its earlier surface invalid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_of(presenter));
    std::vector<std::uint32_t> pixels;
    // An empty result cannot match a drawn frame, so a missing surface fails the comparison
    // instead of crashing.
    if (surface == nullptr) return pixels;
    for (int y = 0; y < surface->h; ++y) {
      // The pitch is in bytes and may be more than four times the width, so rows are stepped by
      // pitch / 4 pixels and not by w.
      const auto* row = static_cast<const std::uint32_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * (surface->pitch / 4);
      for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return pixels;
  }

  // The frame drawn whole into an output of the window's size.
  static std::vector<std::uint32_t> drawn_whole(const pc::Frame& frame, int width, int height) {
    picture::PictureScaler scaler;
    scaler.set_output_size(width, height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    scaler.render(frame, pixels.data(), width);
    // The top byte is no part of the colour. It is cleared here as in shown, so that it cannot
    // make equal colours differ.
    for (auto& pixel : pixels) pixel &= 0xFFFFFFu;
    return pixels;
  }

  bool initialised_ = false;
};

// Stripes of every colour number, so that every row and column differs from its neighbours.
void draw_stripes(pc::Canvas& canvas) {
  // Down the first column the values run 0, 1, 2, 3, 0, so a row drawn in its neighbour's place
  // shows up.
  for (int y = 0; y < pc::kCanvasHeight; ++y)
    for (int x = 0; x < pc::kCanvasWidth; ++x)
      canvas.at(x, y) = static_cast<std::uint8_t>((x / 3 + y) % 4);
}

// XOR with 3 swaps 0 with 3 and 1 with 2, so every pixel of the rows changes and stays a valid
// colour number. Rows first to first + count - 1 must lie on the canvas.
void invert_rows(pc::VideoMemory& video, int first, int count) {
  video.draw([&](pc::Canvas& canvas) {
    for (int y = first; y < first + count; ++y)
      for (int x = 0; x < pc::kCanvasWidth; ++x) canvas.at(x, y) ^= 3u;
  });
}

TEST_F(PresenterTest, PresentingOnlyTheChangedRowsShowsWhatPresentingTheWholeFrameWould) {
  ASSERT_TRUE(initialised_) << SDL_GetError();
  const struct {
    const char* name;
    std::function<void(pc::VideoMemory&)> change;
  } changes[] = {
      {"one row", [](pc::VideoMemory& v) { invert_rows(v, 100, 1); }},
      // At 720 rows, canvas rows 1 to 3 end in output rows blended with their neighbours.
      {"rows on blended screen rows", [](pc::VideoMemory& v) { invert_rows(v, 1, 3); }},
      {"a row sharing a screen row above and below",
       [](pc::VideoMemory& v) { invert_rows(v, 2, 1); }},
      {"the first row", [](pc::VideoMemory& v) { invert_rows(v, 0, 1); }},
      {"the last row", [](pc::VideoMemory& v) { invert_rows(v, pc::kCanvasHeight - 1, 1); }},
      {"two rows far apart",
       [](pc::VideoMemory& v) {
         invert_rows(v, 20, 1);
         invert_rows(v, 170, 2);
       }},
      {"a pixel",
       [](pc::VideoMemory& v) { v.draw([](pc::Canvas& canvas) { canvas.at(319, 57) ^= 1u; }); }},
      {"the palette",
       [](pc::VideoMemory& v) {
         // No canvas pixel is drawn here, yet colours change all over the window, so presenting
         // must not depend on drawn rows alone.
         v.set_colours({pc::PcColour::blue, 0, false});
       }},
      {"the palette and a row",
       [](pc::VideoMemory& v) {
         v.set_colours({pc::PcColour::green, 1, true});
         invert_rows(v, 64, 1);
       }},
  };
  const struct {
    // The two odd sizes, one wide and one tall, make canvas rows fall unevenly on output rows.
    int width, height;
  } sizes[] = {
      {window::kDefaultWindowWidth, window::kDefaultWindowHeight}, {1001, 677}, {333, 999}};
  for (const auto& size : sizes) {
    for (const auto& c : changes) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << size.width << "x" << size.height);
      // A new window for each case, so that nothing left from an earlier one can hide a row that
      // was not redrawn.
      Presenter presenter;
      SDL_SetWindowSize(window_of(presenter), size.width, size.height);
      pc::VideoMemory video;
      video.set_colours({pc::PcColour::black, 1, true});
      video.draw(draw_stripes);
      pc::Frame frame;
      pc::CanvasRows rows;
      ASSERT_TRUE(video.take_if_changed(frame, &rows));
      presenter.present(frame, rows);

      c.change(video);
      ASSERT_TRUE(video.take_if_changed(frame, &rows));
      presenter.present(frame, rows);
      const auto after = shown(presenter);
      int width = 0;
      int height = 0;
      SDL_GetWindowSize(window_of(presenter), &width, &height);
      // Checked first, so that a missing surface or a wrong size ends the case before the pixels
      // are compared.
      ASSERT_EQ(after.size(), static_cast<std::size_t>(width * height));
      EXPECT_EQ(after, drawn_whole(frame, width, height));
    }
  }
}

TEST_F(PresenterTest, AResizedWindowIsDrawnWholeWhateverRowsChanged) {
  ASSERT_TRUE(initialised_) << SDL_GetError();
  Presenter presenter;
  pc::VideoMemory video;
  video.draw(draw_stripes);
  pc::Frame frame;
  pc::CanvasRows rows;
  ASSERT_TRUE(video.take_if_changed(frame, &rows));
  presenter.present(frame, rows);
  SDL_SetWindowSize(window_of(presenter), 800, 900);
  // Only row 10 is reported as changed, but the resized surface no longer holds the rest of the
  // picture, so drawing that row alone would fail the comparison.
  invert_rows(video, 10, 1);
  ASSERT_TRUE(video.take_if_changed(frame, &rows));
  presenter.present(frame, rows);
  EXPECT_EQ(shown(presenter), drawn_whole(frame, 800, 900));
}

}  // namespace
}  // namespace zarn::machines::sdl
