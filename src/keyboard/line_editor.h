#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "errors/call_site.h"
#include "pc/machine.h"
#include "screen/screen.h"

namespace zarn::keyboard {

inline constexpr std::size_t kMaxLineLength = 255;
inline constexpr std::size_t kMaxBatch = 16;

// Lets the user type and edit one line on the text grid, from the text cursor on, and returns
// it when Enter is pressed. Keys come from the type-ahead buffer, or from standard input when
// it is redirected; the end of that input is reported at the call site of the entry.
class LineEditor {
 public:
  using Bell = std::function<void()>;

  LineEditor(screen::Screen& screen, pc::Keyboard& keyboard, pc::Console& console, Bell bell);

  std::string edit_line(const errors::CallSite& where = errors::CallSite::current());

 private:
  enum class Flow { go_on, done };

  std::optional<pc::KeyEvent> next_waiting_key();
  pc::KeyEvent wait_for_key();
  [[noreturn]] void report_end_of_input();
  Flow handle(pc::KeyEvent key);
  Flow handle_character(std::uint8_t code);
  Flow handle_extended(std::uint8_t code);

  void place_batch();
  void place(const std::string& characters);
  void move_to(std::size_t index);
  void show_from(std::size_t first, std::size_t old_length);
  void erase(std::size_t first, std::size_t count);
  void word_left();
  void word_right();

  screen::TextCursor cell_of(std::size_t index) const;
  void make_visible(std::size_t index);
  void toggle_cursor_mark();

  screen::Screen& screen_;
  pc::Keyboard& keyboard_;
  pc::Console& console_;
  Bell bell_;

  // One entry's state.
  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  std::string batch_;
  int anchor_ = 0;  // cells from the top left of the grid to the entry's first character
  errors::CallSite where_;
};

}  // namespace zarn::keyboard
