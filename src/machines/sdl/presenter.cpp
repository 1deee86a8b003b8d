#include "machines/sdl/presenter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "machines/picture/single_colour.h"
#include "machines/sdl/sdl_error.h"
#include "machines/sdl/window_area.h"
#include "machines/sdl/window_fill.h"
#include "machines/sdl/window_frame_x11.h"

namespace zarn::machines::sdl {

namespace {

bool is_32_bit_rgb(const SDL_PixelFormat& format) {
  return format.format == SDL_PIXELFORMAT_ARGB8888 || format.format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

Presenter::Presenter(const window::WindowPlacement& placement, const window::WindowIcon& icon)
    : normal_{placement.width, placement.height, placement.position},
      normal_before_(normal_),
      restore_normal_size_(placement.fullscreen),
      maximized_before_fullscreen_(placement.maximized) {
  // The window's surface in plain memory (shared with the X server), never through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int x =
      placement.position ? placement.position->x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y =
      placement.position ? placement.position->y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  // Hidden until it has its icon: a window manager reads the icon when the window maps.
  window_ = SDL_CreateWindow(
      "THE ZARN", x, y, placement.width, placement.height,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
          (placement.fullscreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0}));
  if (window_ == nullptr) throw SdlError("cannot open the window");
  set_icon(icon);
  if (!placement.position && !placement.fullscreen) fit_in_frame();
  window::WindowPosition asked;
  SDL_GetWindowPosition(window_, &asked.x, &asked.y);
  // Before any maximising: SDL sets a smallest size by asking for the window's size and place
  // again, which would undo it. And before it shows: once it knows the frame, SDL asks for the
  // place less the frame's edges, a move that some window managers make and some do not, at
  // once or later, and then no place could be learned or kept. The frame's top left goes where
  // the place asked for says, as X11 has it.
  SDL_SetWindowMinimumSize(window_, pc::kCanvasWidth, pc::kCanvasHeight);
  SDL_ShowWindow(window_);
  if (!placement.fullscreen) learn_frame_offset(asked);
  // Asked of the window manager once the window shows: not all of them read a maximised state
  // set before, and SDL then takes the window for maximised when it is not.
  if (placement.maximized && !placement.fullscreen) SDL_MaximizeWindow(window_);
  SDL_AddEventWatch(&Presenter::note_window_change, this);
}

Presenter::~Presenter() {
  SDL_DelEventWatch(&Presenter::note_window_change, this);
  SDL_DestroyWindow(window_);
}

void Presenter::set_icon(const window::WindowIcon& icon) {
  if (icon.size <= 0 || icon.pixels.size() != static_cast<std::size_t>(icon.size * icon.size)) {
    return;
  }
  // SDL copies the pixels into the window's property and keeps nothing of the surface.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels.data()), icon.size,
                                         icon.size, 32, icon.size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

int Presenter::note_window_change(void* presenter, SDL_Event* event) {
  // Every change of the window's size, place or visible part comes with a window event.
  if (event->type == SDL_WINDOWEVENT || event->type == SDL_DISPLAYEVENT) {
    static_cast<Presenter*>(presenter)->window_changed_ = true;
  }
  return 0;
}

bool Presenter::refresh_window_area(const SDL_Surface& surface) {
  // Asking the X server takes three round trips: only when something may have changed.
  if (!window_changed_.exchange(false) && surface.w == assumed_width_ &&
      surface.h == assumed_height_) {
    return false;
  }
  assumed_width_ = surface.w;
  assumed_height_ = surface.h;
  window_area_ = window_area(window_, surface.w, surface.h);
  return true;
}

void Presenter::present(const pc::Frame& frame, pc::CanvasRows changed) {
  // Whatever returns early leaves the surface for a whole redraw.
  const bool was_current = std::exchange(surface_current_, false);
  // One colour is the display server's to fill, whatever the window's size: no scaling, no
  // pixels sent. The surface then no longer holds what the window shows.
  if (const auto colour = picture::single_colour(frame); colour && fill_window(window_, *colour)) {
    return;
  }
  // A window too large for SDL's surface (on a 32-bit screen, beyond about 23000x23000) is left
  // undrawn until it is smaller again.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  if (!surface_fits(width, height, SDL_BYTESPERPIXEL(SDL_GetWindowPixelFormat(window_)))) return;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;  // minimised, say: the next present tries again
  const bool window_may_have_changed = refresh_window_area(*surface);
  scaler_.set_output_size(window_area_.width, window_area_.height);
  // Only what lies on the screen is drawn, and only what SDL's surface holds can be.
  const picture::PictureRect area =
      picture::intersection(window_area_.on_screen, {0, 0, surface->w, surface->h});
  if (area.width == 0 || area.height == 0) return;
  // A tap changes a strip of the canvas: scaling and sending only that strip is what keeps a
  // match cheap. Without a new answer from the display server or a new surface size, the area is
  // the one the last present drew.
  picture::PictureRect drawn = area;
  if (was_current && !window_may_have_changed && changed != pc::kAllCanvasRows) {
    scaler_.retake_rows(frame, changed);
    drawn = scaler_.strip_showing(changed);
  } else {
    scaler_.take_frame(frame, area);
  }
  if (drawn.height > 0) {
    if (is_32_bit_rgb(*surface->format)) {
      if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
      const int pitch = surface->pitch / 4;
      auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
      scaler_.draw_rows(drawn.y, drawn.height,
                        pixels + static_cast<std::ptrdiff_t>(drawn.y) * pitch + drawn.x, pitch);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else if (!draw_through_staging(*surface, drawn)) {
      return;
    }
    const SDL_Rect updated{drawn.x, drawn.y, drawn.width, drawn.height};
    if (SDL_UpdateWindowSurfaceRects(window_, &updated, 1) != 0) return;
  }
  surface_current_ = true;
}

bool Presenter::draw_through_staging(SDL_Surface& surface, const picture::PictureRect& area) {
  const int strip_rows = std::max(1, kStagingPixels / area.width);
  const std::size_t size =
      static_cast<std::size_t>(area.width) * static_cast<std::size_t>(strip_rows);
  if (staging_.capacity() > 2 * size)
    staging_ = std::vector<std::uint32_t>();  // memory follows the window back down
  staging_.resize(size);
  SDL_Surface* staged = SDL_CreateRGBSurfaceWithFormatFrom(
      staging_.data(), area.width, strip_rows, 32, area.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (staged == nullptr) return false;
  for (int y = area.y; y < area.y + area.height; y += strip_rows) {
    const int rows = std::min(strip_rows, area.y + area.height - y);
    scaler_.draw_rows(y, rows, staging_.data(), area.width);
    SDL_Rect source{0, 0, area.width, rows};
    SDL_Rect target{area.x, y, area.width, rows};
    if (SDL_BlitSurface(staged, &source, &surface, &target) != 0) break;
  }
  SDL_FreeSurface(staged);
  return true;
}

void Presenter::toggle_fullscreen() {
  window_changed_ = true;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    maximized_before_fullscreen_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (!maximized_before_fullscreen_) follow_ordinary_window();
    // A maximised window's window manager gives it back maximised; an ordinary one's size is
    // given back here.
    restore_normal_size_ = !maximized_before_fullscreen_;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_, 0);
  // Where no window manager gives the window its size back, SDL would go on taking it for the
  // screen's size and draw the picture for that size into the smaller window.
  if (restore_normal_size_) SDL_SetWindowSize(window_, normal_.width, normal_.height);
  // A window that started in full screen was never maximised for its window manager.
  if (maximized_before_fullscreen_) SDL_MaximizeWindow(window_);
  restore_normal_size_ = false;
}

void Presenter::fit_in_frame() {
  // Centred windows open on the first screen.
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  window::WindowPlacement wanted;
  wanted.width = normal_.width;
  wanted.height = normal_.height;
  const window::WindowPlacement opening = window::framed_opening(
      wanted, {usable.x, usable.y, usable.w, usable.h}, ask_frame_extents(window_));
  if (opening.width != wanted.width || opening.height != wanted.height) {
    SDL_SetWindowSize(window_, opening.width, opening.height);
  }
  SDL_SetWindowPosition(window_, opening.position->x, opening.position->y);
  normal_ = {opening.width, opening.height, opening.position};
  normal_before_ = normal_;
}

void Presenter::learn_frame_offset(window::WindowPosition asked) {
  // SDL hears of the window manager's placing with the events of its showing, but may keep the
  // place it asked for: the X server is asked.
  SDL_PumpEvents();
  const std::optional<window::WindowPosition> placed = window_origin(window_);
  if (!placed) return;  // a display server that puts the window where it was asked to
  frame_offset_ = window::frame_offset(asked, *placed, frame_extents(window_));
  normal_.position = *placed;
}

window::WindowPosition Presenter::frame_offset(bool fullscreen) const {
  if (frame_offset_) return *frame_offset_;
  // A window that started in full screen: its frame once it is out of it, where X11 has the
  // place asked for be the frame's.
  if (fullscreen) return {};
  const window::FrameExtents frame = frame_extents(window_);
  return {frame.left, frame.top};
}

Presenter::NormalWindow Presenter::current_window() const {
  NormalWindow now;
  SDL_GetWindowSize(window_, &now.width, &now.height);
  now.position = window_origin(window_);
  if (!now.position) {
    window::WindowPosition position;
    SDL_GetWindowPosition(window_, &position.x, &position.y);
    now.position = position;
  }
  return now;
}

void Presenter::follow_ordinary_window() {
  constexpr Uint32 kNotOrdinary =
      SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP;
  if ((SDL_GetWindowFlags(window_) & kNotOrdinary) != 0) return;
  const NormalWindow now = current_window();
  if (now.width != normal_.width || now.height != normal_.height) normal_before_ = normal_;
  normal_ = now;
}

void Presenter::note_window_event(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_MAXIMIZED) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (normal_.width == width && normal_.height == height) normal_ = normal_before_;
  } else if (event.event == SDL_WINDOWEVENT_MOVED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    follow_ordinary_window();
  }
}

window::WindowPlacement Presenter::placement() const {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  const bool maximized =
      fullscreen ? maximized_before_fullscreen_ : (flags & SDL_WINDOW_MAXIMIZED) != 0;
  const NormalWindow window = fullscreen || maximized ? normal_ : current_window();
  // The place to ask the next run's window manager for, which puts the window where this one is.
  std::optional<window::WindowPosition> position = window.position;
  const window::WindowPosition offset = frame_offset(fullscreen);
  if (position) *position = {position->x - offset.x, position->y - offset.y};
  return {window.width, window.height, position, fullscreen, maximized};
}

}  // namespace zarn::machines::sdl
