#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include "machine/canvas.h"
#include "machine/palette.h"

namespace zarn::machine {

// Which display the machine shows: the one it started on, or the 320x200 four-colour mode.
enum class VideoMode { start_up_text, four_colour };

// Everything the display shows at one moment.
struct Frame {
  Canvas canvas;
  ColourSetting colours;
  VideoMode mode = VideoMode::start_up_text;
};

// The display memory shared by the program, which draws, and the presenter, which shows it.
// Every drawing operation and every copy holds the one lock; a change wakes the presenter once
// until it has taken the frame.
class VideoMemory {
 public:
  using ChangeListener = std::function<void()>;

  VideoMemory() = default;
  VideoMemory(const VideoMemory&) = delete;
  VideoMemory& operator=(const VideoMemory&) = delete;

  // Called (outside the lock) when the frame changes while no change was pending.
  void set_change_listener(ChangeListener listener) {
    std::scoped_lock lock(mutex_);
    listener_ = std::move(listener);
  }

  template <class Drawing>
  decltype(auto) draw(Drawing&& drawing) {
    ChangeGuard guard(*this);
    return std::forward<Drawing>(drawing)(frame_.canvas);
  }

  void set_colours(ColourSetting colours) {
    ChangeGuard guard(*this);
    frame_.colours = colours;
  }

  void set_mode(VideoMode mode) {
    ChangeGuard guard(*this);
    frame_.mode = mode;
  }

  ColourSetting colours() const {
    std::scoped_lock lock(mutex_);
    return frame_.colours;
  }

  VideoMode mode() const {
    std::scoped_lock lock(mutex_);
    return frame_.mode;
  }

  // Copies the frame when it changed since the last take; false when nothing changed.
  bool take_if_changed(Frame& out) {
    std::scoped_lock lock(mutex_);
    if (!changed_) return false;
    out = frame_;
    changed_ = false;
    return true;
  }

  Frame snapshot() const {
    std::scoped_lock lock(mutex_);
    return frame_;
  }

 private:
  class ChangeGuard {
   public:
    explicit ChangeGuard(VideoMemory& memory) : memory_(memory), lock_(memory.mutex_) {}
    ChangeGuard(const ChangeGuard&) = delete;
    ChangeGuard& operator=(const ChangeGuard&) = delete;
    ~ChangeGuard() {
      const bool first_change = !memory_.changed_;
      memory_.changed_ = true;
      ChangeListener listener = first_change ? memory_.listener_ : ChangeListener{};
      lock_.unlock();
      if (listener) listener();
    }

   private:
    VideoMemory& memory_;
    std::unique_lock<std::mutex> lock_;
  };

  mutable std::mutex mutex_;
  Frame frame_;
  bool changed_ = true;
  ChangeListener listener_;
};

}  // namespace zarn::machine
