#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include "errors/call_site.h"

#include "pc/canvas.h"
#include "pc/machine.h"

namespace zarn::screen {

inline constexpr int kColumns = pc::kTextColumns;
inline constexpr int kRows = pc::kTextRows;
inline constexpr int kWindowRows = kRows - 1;  // rows 1 to 24 scroll; row 25 never does
inline constexpr int kCellSize = pc::kTextCellSize;
inline constexpr int kZoneWidth = 14;
inline constexpr std::uint8_t kTextColour = 3;
inline constexpr std::uint8_t kFillColour = 0;

// Column 41 means the last character went into column 40 and a wrap is pending.
struct TextCursor {
  int row = 1;
  int column = 1;
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// The colours the start-up text display shows: light grey on black.
inline constexpr pc::ColourSetting kStartUpTextColours{pc::PcColour::black, 1, false};

// The display as the program drives it: mode, colours, the text grid over the canvas and its
// cursor, and the function-key bar on row 25.
class Screen {
 public:
  using Bell = std::function<void()>;

  Screen(pc::VideoMemory& video, bool colour_display);

  // Sounds when a text holds code 7.
  void set_bell(Bell bell) { bell_ = std::move(bell); }

  // Display mode and colours.
  void set_display_mode(const errors::CallSite& where = errors::CallSite::current());
  void set_colours(std::int16_t background, std::int16_t palette,
                   const errors::CallSite& where = errors::CallSite::current());
  void clear_screen();
  bool in_four_colour_mode() const { return four_colour_mode_; }
  pc::VideoMemory& video() { return video_; }

  // Text output.
  void print_line(std::string_view text);
  void print_zoned(std::string_view text);
  void tab_to(std::int16_t column);
  void move_cursor(std::int16_t row, std::int16_t column,
                   const errors::CallSite& where = errors::CallSite::current());
  // Writes a text by the fit rule, control codes acting.
  void write_text(std::string_view text);
  // Writes one character by the wrap rule; control codes act.
  void write_character(std::uint8_t code);
  // Writes one character by the wrap rule as a glyph, whatever its code.
  void write_glyph(std::uint8_t code);
  // One byte of console output: CR to column 1, LF down a row, anything else as write_glyph.
  void write_console(std::uint8_t byte);
  void new_row();
  // Moves the pixels of rows 2 to 24 up one row and blanks row 24; row 25 stays.
  void scroll_window();

  TextCursor cursor() const { return cursor_; }
  void set_cursor(TextCursor cursor) { cursor_ = cursor; }

  // Cell drawing for the line editor.
  void draw_glyph(int row, int column, std::uint8_t code);
  void xor_cell(int row, int column, bool lower_half_only);

  // The function-key bar on row 25.
  bool key_bar() const { return key_bar_; }
  void set_key_bar(bool on);

 private:
  void draw_key_bar();
  // Every pixel paper, every cell blank.
  void blank_all();
  void ring_bell() const;

  pc::VideoMemory& video_;
  bool colour_display_;
  bool four_colour_mode_ = false;
  bool key_bar_ = false;
  TextCursor cursor_{};
  Bell bell_;
};

}  // namespace zarn::screen
