/*
 * Reads text back from the pixels of a canvas. read_cell packs a cell's 8 x 8 pixels into a glyph
 * and looks it up in a map from shapes to character codes; the row and grid readers are built on
 * it, cell by cell.
 */
#include "support/text_grid.h"

#include <map>

#include "screen/glyphs.h"

namespace zarn::testing {

namespace {

constexpr char kUnreadable = '\x7F';

// The glyph table turned round, built at the first call and kept for the rest of the run.
const std::map<screen::Glyph, char>& glyph_codes() {
  static const std::map<screen::Glyph, char> codes = [] {
    std::map<screen::Glyph, char> map;
    // Printable ASCII first, so that shapes several codes share read as the plain character.
    for (int code = 32; code < 127; ++code) {
      map.emplace(screen::kGlyphs[static_cast<std::size_t>(code)], static_cast<char>(code));
    }
    // emplace leaves a shape already in the map alone, so this pass over the whole table adds only
    // shapes that no printable ASCII code has.
    for (int code = 0; code < 256; ++code) {
      map.emplace(screen::kGlyphs[static_cast<std::size_t>(code)], static_cast<char>(code));
    }
    return map;
  }();
  return codes;
}

}  // namespace

char read_cell(const pc::Canvas& canvas, int row, int column) {
  screen::Glyph shape{};
  for (int line = 0; line < 8; ++line) {
    std::uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      // Rows and columns count from 1, pixels from 0: row 2, column 3 starts at x = 16, y = 8. The
      // leftmost pixel becomes the top bit, 0x80.
      const std::uint8_t pixel = canvas.at((column - 1) * 8 + bit, (row - 1) * 8 + line);
      if (pixel == 3) {
        bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
      } else if (pixel != 0) {
        return kUnreadable;
      }
    }
    shape[static_cast<std::size_t>(line)] = bits;
  }
  const auto& codes = glyph_codes();
  const auto found = codes.find(shape);
  return found == codes.end() ? kUnreadable : found->second;
}

std::string read_row(const pc::Canvas& canvas, int row) {
  std::string text;
  for (int column = 1; column <= 40; ++column) text += read_cell(canvas, row, column);
  return text;
}

std::string read_row_trimmed(const pc::Canvas& canvas, int row) {
  std::string text = read_row(canvas, row);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::vector<std::string> read_grid(const pc::Canvas& canvas) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 25; ++row) rows.push_back(read_row_trimmed(canvas, row));
  return rows;
}

int count_pixels(const pc::Canvas& canvas, std::uint8_t colour_number) {
  int count = 0;
  for (const std::uint8_t pixel : canvas.pixels) count += pixel == colour_number ? 1 : 0;
  return count;
}

}  // namespace zarn::testing
