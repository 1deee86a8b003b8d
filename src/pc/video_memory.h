#pragma once

#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "pc/canvas.h"
#include "pc/palette.h"
#include "pc/text_cells.h"

namespace zarn::pc {

// Which display the machine shows: the one it started on, or the 320x200 four-colour mode.
enum class VideoMode { start_up_text, four_colour };

// Canvas rows [first, first + count).
struct CanvasRows {
  int first = 0;
  int count = 0;
  friend bool operator==(const CanvasRows&, const CanvasRows&) = default;
};
inline constexpr CanvasRows kAllCanvasRows{0, kCanvasHeight};

// Everything the display shows at one moment.
struct Frame {
  Canvas canvas;
  TextCells text;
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

  // A drawing that writes characters: it gets the canvas and the text cells.
  template <class Drawing>
  decltype(auto) draw_text(Drawing&& drawing) {
    ChangeGuard guard(*this);
    return std::forward<Drawing>(drawing)(frame_.canvas, frame_.text);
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
  // `changed_rows`, when given, gets the canvas rows that differ from the frame taken last: all
  // of them on the first take or when the colours or the mode differ.
  bool take_if_changed(Frame& out, CanvasRows* changed_rows = nullptr) {
    std::scoped_lock lock(mutex_);
    if (!changed_) return false;
    if (changed_rows != nullptr) *changed_rows = rows_changed_since_last_take();
    out = frame_;
    last_taken_ = frame_;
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

  // A drawing says nothing of where it drew: comparing with the last frame taken finds it, far
  // cheaper than scaling and sending rows that did not change.
  CanvasRows rows_changed_since_last_take() const {
    if (!last_taken_ || last_taken_->colours != frame_.colours ||
        last_taken_->mode != frame_.mode) {
      return kAllCanvasRows;
    }
    const auto differs = [&](int y) {
      return std::memcmp(frame_.canvas.row(y), last_taken_->canvas.row(y), kCanvasWidth) != 0;
    };
    int first = 0;
    while (first < kCanvasHeight && !differs(first)) ++first;
    if (first == kCanvasHeight) return {0, 0};
    int end = kCanvasHeight;
    while (!differs(end - 1)) --end;
    return {first, end - first};
  }

  mutable std::mutex mutex_;
  Frame frame_;
  std::optional<Frame> last_taken_;
  bool changed_ = true;
  ChangeListener listener_;
};

}  // namespace zarn::pc
