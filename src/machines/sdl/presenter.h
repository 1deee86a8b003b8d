#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "machines/picture/picture_scaler.h"
#include "machines/sdl/window_area.h"
#include "machines/window/window_placement.h"
#include "pc/video_memory.h"

namespace zarn::machines::sdl {

// The window and what draws into it. Frames are scaled on the processor straight into the
// window's own surface: no graphics library is loaded, which keeps start-up quick and memory
// small, and a whole present costs about a millisecond at the default size; a present after a
// small change draws and sends only the rows that show it, and a frame of one colour (the
// start-up display, a cleared screen) none: the X server fills the window. The picture is fitted
// to the window's size as the display server has it, and only its part on the screen is drawn.
class Presenter {
 public:
  // The window opened where `placement` says, at the place and size given or centred, with
  // `icon` from the first moment it shows.
  explicit Presenter(const window::WindowPlacement& placement = {},
                     const window::WindowIcon& icon = {});
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  // Shows the frame; only canvas rows `changed` differ from the frame presented last. The whole
  // window is drawn again when anything else may have changed (its size, its place on the
  // screen, what it showed before).
  void present(const pc::Frame& frame, pc::CanvasRows changed = pc::kAllCanvasRows);
  void toggle_fullscreen();
  // A window event from the main thread's queue: follows the window's size and place while it
  // is an ordinary window.
  void note_window_event(const SDL_WindowEvent& event);
  // Where the window is, as SDL last heard from the display server (no round trip); in full
  // screen or maximised, the window it goes back to.
  window::WindowPlacement placement() const;
  Uint32 window_id() const { return SDL_GetWindowID(window_); }
  SDL_Window* window() const { return window_; }

 private:
  void set_icon(const window::WindowIcon& icon);
  static int note_window_change(void* presenter, SDL_Event* event);
  // Takes the window's size and place for its ordinary ones, when it is an ordinary window.
  void follow_ordinary_window();
  // A window's size and place.
  struct NormalWindow {
    int width = window::kDefaultWindowWidth;
    int height = window::kDefaultWindowHeight;
    std::optional<window::WindowPosition> position;
  };
  // The window as the display server has it (SDL's place can be the one it asked for).
  NormalWindow current_window() const;
  // Before it shows, a centred window made to fit the first screen's work area in the frame its
  // window manager will put around it.
  void fit_in_frame();
  // Where the window manager put the new window against the place asked for (`asked`).
  void learn_frame_offset(window::WindowPosition asked);
  // The offset learned, or for a window that started in full screen its frame's now.
  window::WindowPosition frame_offset(bool fullscreen) const;
  // Asks the display server for the window again when it may have changed; true when it did.
  bool refresh_window_area(const SDL_Surface& surface);

  SDL_Window* window_ = nullptr;
  // The window as the display server last told it, asked again after a window event (which may
  // come on any thread that sends events) or when SDL's size for it changes.
  std::atomic<bool> window_changed_ = true;
  WindowArea window_area_{};
  int assumed_width_ = 0;
  int assumed_height_ = 0;
  picture::PictureScaler scaler_;
  // Whether the window surface holds the picture of the last present.
  bool surface_current_ = false;
  // For a window surface whose pixels are not 32-bit RGB: drawn here a strip of rows at a time,
  // then converted, so that the memory this takes stays small whatever the window's size.
  static constexpr int kStagingPixels = 1 << 16;
  bool draw_through_staging(SDL_Surface& surface, const picture::PictureRect& area);
  std::vector<std::uint32_t> staging_;
  // The window's size and place as an ordinary window (neither maximised nor in full screen):
  // what it goes back to, and what the end remembers. The one before is kept for a window
  // manager that sends a maximised window's new size before it says that it is maximised.
  NormalWindow normal_;
  NormalWindow normal_before_;
  // Whether leaving full screen gives the window its ordinary size (where no window manager
  // would), and maximises it again.
  bool restore_normal_size_ = false;
  bool maximized_before_fullscreen_ = false;
  // How far from the place asked for the window manager puts a window (window::frame_offset),
  // taken off the place remembered; learned as the window shows, unless it starts in full screen.
  std::optional<window::WindowPosition> frame_offset_;
};

}  // namespace zarn::machines::sdl
