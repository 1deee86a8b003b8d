/*
 * Takes the display from its start-up text mode to four-colour mode, and handles colours, clearing
 * and the key bar. Blanking covers the pixels and text cells of all rows, the bar's included, so
 * clear_screen draws the bar again afterwards. The bar is drawn cell by cell, which leaves the
 * text cursor where it was.
 */
#include <algorithm>

#include "errors/run_time_error.h"
#include "screen/screen.h"

namespace zarn::screen {

namespace {

// Background 0, palette 1, bright: light cyan, light magenta and white on black.
constexpr pc::ColourSetting kFourColourModeColours{pc::PcColour::black, 1, true};

}  // namespace

Screen::Screen(pc::VideoMemory& video, bool colour_display)
    : video_(video), colour_display_(colour_display) {
  video_.set_colours(kStartUpTextColours);
  video_.set_mode(pc::VideoMode::start_up_text);
}

void Screen::set_display_mode(const errors::CallSite& where) {
  // A repeated call changes nothing: picture, colours and cursor all stay.
  if (four_colour_mode_) return;
  if (!colour_display_) errors::raise_error(errors::kIllegalFunctionCall, where);
  four_colour_mode_ = true;
  blank_all();
  video_.set_colours(kFourColourModeColours);
  video_.set_mode(pc::VideoMode::four_colour);
  cursor_ = {};
}

void Screen::set_colours(std::int16_t background, std::int16_t palette,
                         const errors::CallSite& where) {
  constexpr auto in_range = [](std::int16_t value) { return value >= 0 && value <= 255; };
  if (!in_range(background) || !in_range(palette)) {
    errors::raise_error(errors::kIllegalFunctionCall, where);
  }
  // Backgrounds repeat every 16, and 8 to 15 also turn on the bright setting: 28 becomes 12 and
  // bright, 20 becomes 4 and not bright.
  const int reduced_background = background % 16;
  video_.set_colours({static_cast<pc::PcColour>(reduced_background),
                      static_cast<std::uint8_t>(palette % 2), reduced_background >= 8});
}

void Screen::blank_all() {
  video_.draw_text([](pc::Canvas& canvas, pc::TextCells& text) {
    canvas.pixels.fill(kFillColour);
    text.blank_rows(1, kRows);
  });
}

void Screen::clear_screen() {
  blank_all();
  cursor_ = {};
  if (key_bar_) draw_key_bar();
}

void Screen::set_key_bar(bool on) {
  key_bar_ = on;
  if (on) {
    draw_key_bar();
  } else {
    for (int column = 1; column <= kColumns; ++column) draw_glyph(kRows, column, ' ');
  }
}

void Screen::draw_key_bar() {
  // The digits 1 to 5 every eight columns; their labels are empty.
  for (int column = 1; column <= kColumns; ++column) {
    // For example, column 17 gives 16 % 8 == 0 and '1' + 2, the digit 3.
    const bool digit_cell = (column - 1) % 8 == 0;
    const int digit = '1' + (column - 1) / 8;
    draw_glyph(kRows, column, digit_cell ? static_cast<std::uint8_t>(digit) : std::uint8_t{' '});
  }
}

}  // namespace zarn::screen
