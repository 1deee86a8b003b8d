#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "machine/video_memory.h"

namespace zarn::machine::sdl {

inline constexpr int kDefaultWindowWidth = 960;  // the canvas at 4:3, three times as wide
inline constexpr int kDefaultWindowHeight = 720;

// Where the 4:3 picture goes in an output of the given size: as large as fits, centred.
SDL_Rect picture_rect(int output_width, int output_height);

// The window and what draws into it. The canvas is enlarged by a whole factor with nearest
// neighbour, then scaled linearly to the 4:3 picture, so that every canvas row and column gets
// the same size on screen; the rest of the window shows the background colour.
class Presenter {
 public:
  Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  void present(const Frame& frame);
  void toggle_fullscreen();
  Uint32 window_id() const { return SDL_GetWindowID(window_); }

 private:
  void ensure_enlarged_texture(int factor);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_texture_ = nullptr;
  SDL_Texture* enlarged_texture_ = nullptr;
  int enlarged_factor_ = 0;
  // The window's size before fullscreen, given back on leaving it.
  int windowed_width_ = kDefaultWindowWidth;
  int windowed_height_ = kDefaultWindowHeight;
  bool restore_windowed_size_ = false;
  std::unique_ptr<std::array<std::uint32_t, kCanvasWidth * kCanvasHeight>> pixels_;
};

}  // namespace zarn::machine::sdl
