/*
 * Edits one line in place on the text grid. Keys that are already waiting are gathered in a batch;
 * once none waits, or an editing key comes, the batch goes into the line and onto the screen in
 * one step. Only then does the loop show the cursor mark and block for a key. Positions are
 * indices into the line, and the anchor ties index 0 to a grid cell, so wrapping and scrolling
 * come down to arithmetic on it.
 */
#include "keyboard/line_editor.h"

#include <algorithm>

#include "errors/report_break.h"
#include "errors/run_time_error.h"
#include "keyboard/key_reading.h"
#include "pc/control_codes.h"
#include "pc/pc_key_codes.h"

namespace zarn::keyboard {

namespace {

namespace control = pc::control;
using control::ctrl;
using pc::KeyEvent;
using screen::kColumns;
using screen::kWindowRows;

constexpr std::size_t kTabWidth = 8;

// Control codes that are typed into the line like printable characters.
bool is_typed_control(std::uint8_t code) {
  switch (code) {
    case ctrl('A'):
    case ctrl('D'):
    case ctrl('O'):
    case ctrl('P'):
    case ctrl('Q'):
    case ctrl('S'):
    case ctrl('V'):
    case ctrl('W'):
    case ctrl('X'):
    case ctrl('Y'):
    case ctrl('Z'):
      return true;
    default:
      return false;
  }
}

// Codes that handle collects as text instead of acting on them; everything from 32 to 255 counts,
// 127 included.
bool is_batched(std::uint8_t code) {
  return code >= 32 || is_typed_control(code);
}

// ASCII letters and digits only: an accented letter or an underscore separates words for the word
// moves.
bool is_word_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

namespace extended = pc::pc_key;

bool is_plain_function_key(std::uint8_t code) {
  return (code >= extended::kF1 && code <= extended::kF10) || code == extended::kF11 ||
         code == extended::kF12;
}

}  // namespace

LineEditor::LineEditor(screen::Screen& screen, pc::Keyboard& keyboard, pc::Console& console,
                       Bell bell)
    : screen_(screen), keyboard_(keyboard), console_(console), bell_(std::move(bell)) {}

// One editor serves many entries, so the state of the last one is reset first. The call site is
// kept for the report of an end of input.
std::string LineEditor::edit_line(const errors::CallSite& where) {
  where_ = where;
  line_.clear();
  cursor_ = 0;
  insert_ = false;
  batch_.clear();
  // The text cursor can stand past the last column, where there is no cell for the first
  // character.
  if (screen_.cursor().column > kColumns) screen_.new_row();
  const screen::TextCursor start = screen_.cursor();
  // Rows and columns count from 1, the anchor from 0: with 80 columns, row 3, column 5 gives 2 *
  // 80 + 4 = 164.
  anchor_ = (start.row - 1) * kColumns + (start.column - 1);

  for (;;) {
    std::optional<KeyEvent> key = next_waiting_key();
    if (!key) {
      place_batch();
      toggle_cursor_mark();
      // A second toggle takes the mark away again, so it must also run when the wait throws, as at
      // the end of redirected input. The cursor and insert_ must not change between the two
      // toggles, or the second would not match the first.
      try {
        key = wait_for_key();
      } catch (...) {
        toggle_cursor_mark();
        throw;
      }
      toggle_cursor_mark();
    }
    if (handle(*key) == Flow::done) return line_;
  }
}

std::optional<KeyEvent> LineEditor::next_waiting_key() {
  if (!console_.stdin_is_console()) {
    // Input that is not ready is left alone, so that edit_line can show the batch before it
    // blocks.
    if (!console_.stdin_ready()) return std::nullopt;
    const auto byte = console_.read_stdin();
    if (!byte) report_end_of_input();
    return KeyEvent::character(*byte);
  }
  while (const auto key = keyboard_.poll()) {
    if (key->kind != KeyEvent::Kind::extended || pc::is_recognised_extended(key->code)) return key;
  }
  return std::nullopt;
}

KeyEvent LineEditor::wait_for_key() {
  if (!console_.stdin_is_console()) {
    const auto byte = console_.read_stdin();
    if (!byte) report_end_of_input();
    return KeyEvent::character(*byte);
  }
  for (;;) {
    const KeyEvent key = keyboard_.wait();
    if (key.kind != KeyEvent::Kind::extended || pc::is_recognised_extended(key.code)) return key;
  }
}

void LineEditor::report_end_of_input() {
  // What was typed shows before the report, which names the game's read, not this one.
  place_batch();
  errors::raise_error(errors::kInputPastEndOfFile, where_);
}

LineEditor::Flow LineEditor::handle(KeyEvent key) {
  if (key.kind == KeyEvent::Kind::character && is_batched(key.code)) {
    // A full batch is placed first: with a limit of 16, the 17th character starts a new one.
    if (batch_.size() == kMaxBatch) place_batch();
    batch_ += static_cast<char>(key.code);
    return Flow::go_on;
  }
  // Editing keys work on line_ and cursor_, which do not yet hold the batched characters, so these
  // must go in first.
  place_batch();
  switch (key.kind) {
    case KeyEvent::Kind::character:
      return handle_character(key.code);
    case KeyEvent::Kind::extended:
      return handle_extended(key.code);
    case KeyEvent::Kind::break_key:
      break;
  }
  // The report is written at the text cursor, so the cursor goes behind the text to keep the line
  // from being overwritten.
  move_to(line_.size());
  errors::report_break();
}

LineEditor::Flow LineEditor::handle_character(std::uint8_t code) {
  // Redirected input: a NUL byte rings (a line feed is taken below, with the typed Ctrl-J).
  if (code == 0) {
    bell_();
    return Flow::go_on;
  }
  switch (code) {
    case control::kCarriageReturn:
      // Enter returns the whole line wherever the cursor stands; the text after the cursor is not
      // cut off.
      insert_ = false;
      show_from(cursor_, line_.size());
      move_to(cursor_);
      return Flow::done;
    // These control codes share the code of the matching extended keys, so both ways of giving a
    // command behave alike.
    case control::kCursorLeft:
      return handle_extended(extended::kLeft);
    case control::kCursorRight:
      return handle_extended(extended::kRight);
    case control::kHome:
      return handle_extended(extended::kHome);
    case ctrl('N'):
      return handle_extended(extended::kEnd);
    case ctrl('B'):
      return handle_extended(extended::kCtrlLeft);
    case ctrl('F'):
      return handle_extended(extended::kCtrlRight);
    case ctrl('E'):
      return handle_extended(extended::kCtrlEnd);
    case ctrl('R'):
      return handle_extended(extended::kIns);
    case control::kEscape:
    case ctrl('U'): {
      insert_ = false;
      // The length before clearing tells show_from how many cells to blank.
      const std::size_t old_length = line_.size();
      line_.clear();
      cursor_ = 0;
      show_from(0, old_length);
      return Flow::go_on;
    }
    case control::kLineFeed:
      // Typed (Ctrl-J), it switches insert off; a line feed of redirected input does nothing.
      if (console_.stdin_is_console()) insert_ = false;
      return Flow::go_on;
    case ctrl('C'):
      move_to(line_.size());
      errors::report_break();
    case control::kBackspace:
      if (line_.empty()) return Flow::go_on;
      // With nothing to the left, the character under the cursor goes instead: "abc" at index 0
      // becomes "bc".
      if (cursor_ == 0) {
        erase(0, 1);
      } else {
        --cursor_;
        erase(cursor_, 1);
      }
      return Flow::go_on;
    case control::kTab:
      // Spaces up to the next multiple of 8, counted in the line and not on the screen: 3 at index
      // 5, a full 8 at index 8. They overwrite text unless insert is on.
      place(std::string(kTabWidth - cursor_ % kTabWidth, ' '));
      return Flow::go_on;
    case ctrl('T'):
      screen_.set_key_bar(!screen_.key_bar());
      return Flow::go_on;
    default:
      // Ctrl-G, Ctrl-L, Ctrl-6 and Ctrl-minus have no use here.
      bell_();
      return Flow::go_on;
  }
}

LineEditor::Flow LineEditor::handle_extended(std::uint8_t code) {
  switch (code) {
    case extended::kLeft:
      insert_ = false;
      if (cursor_ > 0) move_to(cursor_ - 1);
      return Flow::go_on;
    case extended::kRight:
      insert_ = false;
      if (cursor_ < line_.size()) {
        move_to(cursor_ + 1);
      } else {
        // Going through the batch gives the space the same length check as typed text.
        batch_ += ' ';  // as if typed
      }
      return Flow::go_on;
    case extended::kHome:
      insert_ = false;
      move_to(0);
      return Flow::go_on;
    case extended::kEnd:
      insert_ = false;
      move_to(line_.size());
      return Flow::go_on;
    case extended::kCtrlLeft:
      insert_ = false;
      word_left();
      return Flow::go_on;
    case extended::kCtrlRight:
      insert_ = false;
      word_right();
      return Flow::go_on;
    case extended::kCtrlEnd:
      insert_ = false;
      erase(cursor_, line_.size() - cursor_);
      return Flow::go_on;
    case extended::kDel:
      // Insert mode stays as it is here, unlike with the cursor moves. At the end of the line
      // there is nothing to delete.
      if (cursor_ < line_.size()) erase(cursor_, 1);
      return Flow::go_on;
    case extended::kIns:
      insert_ = !insert_;
      return Flow::go_on;
    default:
      // F1 to F12 are ignored without a sound; other keys that have no case above ring.
      if (!is_plain_function_key(code)) bell_();
      return Flow::go_on;
  }
}

void LineEditor::place_batch() {
  if (batch_.empty()) return;
  const std::string batch = std::move(batch_);
  // A moved-from string has an unspecified value, so it is emptied explicitly.
  batch_.clear();
  place(batch);
}

void LineEditor::place(const std::string& characters) {
  const std::size_t old_length = line_.size();
  // Overwriting lengthens the line only where it runs past the end: 3 characters at index 4 of a
  // 5-character line give max(5, 7) = 7.
  const std::size_t new_length =
      insert_ ? old_length + characters.size() : std::max(old_length, cursor_ + characters.size());
  // All or nothing: a batch that would pass the limit is dropped whole with one ring, even if its
  // first characters would fit.
  if (new_length > kMaxLineLength) {
    bell_();
    return;
  }
  if (insert_) {
    line_.insert(cursor_, characters);
  } else {
    // Replaces only what exists: in the example above min(3, 5 - 4) = 1 old character goes and the
    // line grows by 2. The cursor never lies past the end, so the subtraction cannot wrap.
    line_.replace(cursor_, std::min(characters.size(), old_length - cursor_), characters);
  }
  const std::size_t first = cursor_;
  // Must advance before the redraw, which ends by putting the text cursor at cursor_.
  cursor_ += characters.size();
  show_from(first, old_length);
}

void LineEditor::erase(std::size_t first, std::size_t count) {
  const std::size_t old_length = line_.size();
  line_.erase(first, count);
  // The tail has moved left, so all of it is redrawn, and the old length lets the freed cells be
  // blanked.
  show_from(first, old_length);
}

// Steps back over separators, then over the word before them, to its first character: in "ab  cd",
// from index 4 to 0.
void LineEditor::word_left() {
  std::size_t index = cursor_;
  while (index > 0 && !is_word_character(line_[index - 1])) --index;
  while (index > 0 && is_word_character(line_[index - 1])) --index;
  move_to(index);
}

// Steps over the rest of the word, then over the separators, to the start of the next word or the
// end of the line: in "ab  cd", from 0 to 4.
void LineEditor::word_right() {
  std::size_t index = cursor_;
  while (index < line_.size() && is_word_character(line_[index])) ++index;
  while (index < line_.size() && !is_word_character(line_[index])) ++index;
  move_to(index);
}

// Gives row and column from 1. With 80 columns, cell 164 is row 3, column 5, and cell -1, just
// above the grid, is row 0, column 80.
screen::TextCursor LineEditor::cell_of(std::size_t index) const {
  const int cell = anchor_ + static_cast<int>(index);
  // Integer division rounds towards zero; cells above the grid have scrolled away.
  const int row = cell >= 0 ? cell / kColumns + 1 : -((-cell + kColumns - 1) / kColumns) + 1;
  const int column = cell - (row - 1) * kColumns + 1;
  return {row, column};
}

void LineEditor::make_visible(std::size_t index) {
  while (cell_of(index).row > kWindowRows) {
    screen_.scroll_window();
    // The text has moved up one row, so the anchor follows; otherwise each index would map one row
    // too low. It turns negative once the start of the entry has left the grid.
    anchor_ -= kColumns;
  }
}

// Redraws from first to the end of the longer of the old and new text, with spaces where the new
// text no longer reaches.
void LineEditor::show_from(std::size_t first, std::size_t old_length) {
  const std::size_t end = std::max(line_.size(), old_length);
  for (std::size_t index = first; index < end; ++index) {
    const bool covered = index < line_.size();
    // Only real characters may scroll the window. This comes before cell_of, because scrolling
    // changes the anchor.
    if (covered) make_visible(index);
    const screen::TextCursor cell = cell_of(index);
    if (cell.row < 1 || cell.row > kWindowRows) continue;
    screen_.draw_glyph(cell.row, cell.column,
                       covered ? static_cast<std::uint8_t>(line_[index]) : std::uint8_t{' '});
  }
  move_to(cursor_);
}

// An index equal to the line length is valid and means the cell after the last character; that
// alone can scroll the window when the text fills the last row.
void LineEditor::move_to(std::size_t index) {
  cursor_ = index;
  make_visible(index);
  screen_.set_cursor(cell_of(index));
}

void LineEditor::toggle_cursor_mark() {
  const screen::TextCursor cell = screen_.cursor();
  // With the cursor outside the grid's cells there is nothing to mark, and the matching second
  // toggle is skipped too.
  if (cell.row < 1 || cell.column > kColumns) return;
  screen_.xor_cell(cell.row, cell.column, insert_);
}

}  // namespace zarn::keyboard
