#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "draw/box.h"
#include "machines/picture/picture_scaler.h"
#include "pc/video_memory.h"
#include "screen/screen.h"

namespace {

using namespace zarn;

// A tap's redraw: the whole bar, 21 x 151 pixels.
void BM_FullBarFill(benchmark::State& state) {
  pc::VideoMemory video;
  screen::Screen screen(video, true);
  screen.set_display_mode();
  for (auto _ : state) {
    draw::draw_box(screen, 50, 0, 70.0f, 150.0f, 1, draw::kSolidStyle, draw::BoxKind::filled);
  }
  benchmark::DoNotOptimize(video.snapshot().canvas.pixels[0]);
}
BENCHMARK(BM_FullBarFill);

void BM_PrintLine40(benchmark::State& state) {
  pc::VideoMemory video;
  screen::Screen screen(video, true);
  screen.set_display_mode();
  const std::string line(40, 'Z');
  for (auto _ : state) {
    screen.move_cursor(10, 1);
    screen.print_line(line);
  }
}
BENCHMARK(BM_PrintLine40);

// One frame from the canvas to the window's pixels at a given window size.
void BM_CanvasToWindow(benchmark::State& state) {
  pc::Frame frame;
  for (std::size_t i = 0; i < frame.canvas.pixels.size(); ++i) {
    frame.canvas.pixels[i] = static_cast<std::uint8_t>(i % 4);
  }
  const auto width = static_cast<int>(state.range(0));
  const auto height = static_cast<int>(state.range(1));
  machines::picture::PictureScaler scaler;
  scaler.set_output_size(width, height);
  std::vector<std::uint32_t> window(static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height));
  for (auto _ : state) {
    scaler.render(frame, window.data(), width);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_CanvasToWindow)->Args({960, 720})->Args({1920, 1080})->Args({3840, 2160});

// A tap from the video memory to the window's pixels at the default size: the bar drawn again
// from the top one step longer, the frame taken, and the picture drawn. Argument 0 draws the
// whole picture as every present once did, 1 only the rows the tap changed.
void BM_TapPresent(benchmark::State& state) {
  const bool only_changed_rows = state.range(0) == 1;
  constexpr int kWidth = 960;
  constexpr int kHeight = 720;
  pc::VideoMemory video;
  screen::Screen screen(video, true);
  screen.set_display_mode();
  machines::picture::PictureScaler scaler;
  scaler.set_output_size(kWidth, kHeight);
  std::vector<std::uint32_t> window(static_cast<std::size_t>(kWidth) * kHeight);
  pc::Frame frame;
  pc::CanvasRows rows;
  video.take_if_changed(frame, &rows);
  scaler.render(frame, window.data(), kWidth);
  float height = 0.0f;
  for (auto _ : state) {
    if (height >= 150.0f) {  // a new match: not a tap's cost
      state.PauseTiming();
      height = 0.0f;
      video.draw([](pc::Canvas& canvas) { canvas.pixels.fill(0); });
      video.take_if_changed(frame, &rows);
      scaler.render(frame, window.data(), kWidth);
      state.ResumeTiming();
    }
    height += 3.0f;  // a tap's step
    draw::draw_box(screen, 50, 0, 70.0f, height, 1, draw::kSolidStyle, draw::BoxKind::filled);
    video.take_if_changed(frame, &rows);
    if (only_changed_rows) {
      scaler.retake_rows(frame, rows);
      const machines::picture::PictureRect strip = scaler.strip_showing(rows);
      scaler.draw_rows(strip.y, strip.height,
                       window.data() + static_cast<std::ptrdiff_t>(strip.y) * kWidth, kWidth);
    } else {
      scaler.render(frame, window.data(), kWidth);
    }
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_TapPresent)->Arg(0)->Arg(1);

}  // namespace
