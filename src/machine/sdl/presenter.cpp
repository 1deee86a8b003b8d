#include "machine/sdl/presenter.h"

#include "machine/sdl/sdl_error.h"

namespace zarn::machine::sdl {

namespace {

bool is_32_bit_rgb(const SDL_PixelFormat& format) {
  return format.format == SDL_PIXELFORMAT_ARGB8888 || format.format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

Presenter::Presenter() {
  // The window's surface in plain memory (shared with the X server), never through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  window_ = SDL_CreateWindow("THE ZARN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kDefaultWindowWidth, kDefaultWindowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw SdlError("cannot open the window");
  SDL_SetWindowMinimumSize(window_, kCanvasWidth, kCanvasHeight);
}

Presenter::~Presenter() {
  SDL_DestroyWindow(window_);
}

void Presenter::present(const Frame& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;  // minimised, say: the next present tries again
  scaler_.set_output_size(surface->w, surface->h);

  if (is_32_bit_rgb(*surface->format)) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    scaler_.render(frame, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    staging_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    scaler_.render(frame, staging_.data(), surface->w);
    SDL_Surface* staged = SDL_CreateRGBSurfaceWithFormatFrom(
        staging_.data(), surface->w, surface->h, 32, surface->w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (staged == nullptr) return;
    SDL_BlitSurface(staged, nullptr, surface, nullptr);
    SDL_FreeSurface(staged);
  }
  SDL_UpdateWindowSurface(window_);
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
