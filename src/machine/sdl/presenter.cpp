#include "machine/sdl/presenter.h"

#include <algorithm>

#include "machine/sdl/frame_conversion.h"
#include "machine/sdl/sdl_error.h"

namespace zarn::machine::sdl {

SDL_Rect picture_rect(int output_width, int output_height) {
  // 4:3 as the monitors of the time showed the 320x200 canvas.
  int width = std::min(output_width, output_height * 4 / 3);
  int height = width * 3 / 4;
  width = std::max(width, 1);
  height = std::max(height, 1);
  return {(output_width - width) / 2, (output_height - height) / 2, width, height};
}

Presenter::Presenter()
    : pixels_(std::make_unique<std::array<std::uint32_t, kCanvasWidth * kCanvasHeight>>()) {
  // Made for OpenGL from the start, which SDL's usual renderer needs (it would otherwise replace
  // the window with a new one), and hidden until something can be drawn into it.
  window_ = SDL_CreateWindow(
      "THE ZARN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWindowWidth,
      kDefaultWindowHeight,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    window_ = SDL_CreateWindow("THE ZARN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kDefaultWindowWidth, kDefaultWindowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  }
  if (window_ == nullptr) throw SdlError("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kCanvasWidth, kCanvasHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) throw SdlError("cannot draw into the window");
  canvas_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, kCanvasWidth, kCanvasHeight);
  if (canvas_texture_ == nullptr) throw SdlError("cannot make the canvas texture");
  SDL_SetTextureScaleMode(canvas_texture_, SDL_ScaleModeNearest);
  SDL_ShowWindow(window_);
}

Presenter::~Presenter() {
  if (enlarged_texture_ != nullptr) SDL_DestroyTexture(enlarged_texture_);
  if (canvas_texture_ != nullptr) SDL_DestroyTexture(canvas_texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void Presenter::ensure_enlarged_texture(int factor) {
  if (factor == enlarged_factor_ && enlarged_texture_ != nullptr) return;
  if (enlarged_texture_ != nullptr) SDL_DestroyTexture(enlarged_texture_);
  enlarged_factor_ = factor;
  enlarged_texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                        kCanvasWidth * factor, kCanvasHeight * factor);
  if (enlarged_texture_ != nullptr) SDL_SetTextureScaleMode(enlarged_texture_, SDL_ScaleModeLinear);
}

void Presenter::present(const Frame& frame) {
  convert_frame(frame, *pixels_);
  SDL_UpdateTexture(canvas_texture_, nullptr, pixels_->data(),
                    kCanvasWidth * static_cast<int>(sizeof(std::uint32_t)));

  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  const SDL_Rect picture = picture_rect(output_width, output_height);
  const int factor = std::max({1, (picture.w + kCanvasWidth - 1) / kCanvasWidth,
                               (picture.h + kCanvasHeight - 1) / kCanvasHeight});

  SDL_Texture* source = canvas_texture_;
  if (SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
    ensure_enlarged_texture(factor);
    if (enlarged_texture_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_texture_) == 0) {
      SDL_RenderCopy(renderer_, canvas_texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = enlarged_texture_;
    }
  }

  const Rgb border = rgb_of(frame.colours.background);
  SDL_SetRenderDrawColor(renderer_, border.red, border.green, border.blue, 0xFF);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &picture);
  SDL_RenderPresent(renderer_);
}

void Presenter::toggle_fullscreen() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
    restore_windowed_size_ = (flags & SDL_WINDOW_MAXIMIZED) == 0;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Where no window manager gives the window its size back, SDL would go on taking it for the
  // screen's size and draw the picture for that size into the smaller window.
  if (restore_windowed_size_) SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
}

}  // namespace zarn::machine::sdl
