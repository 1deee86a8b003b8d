#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/canvas.h"

namespace zarn::pc {

// The code page 437 character the program last wrote in each cell of the text grid, rows from
// the top: what the pixels of the cell read as, for a machine that offers the screen as text.
// Boxes are pixels only; a cell nothing was written in holds a blank.
struct TextCells {
  static constexpr std::uint8_t kBlank = ' ';
  static constexpr std::size_t kCount = std::size_t{kTextColumns} * kTextRows;

  std::array<std::uint8_t, kCount> codes = blank_codes();

  // Row and column from 1, as the program counts them.
  std::uint8_t& at(int row, int column) { return codes[index(row, column)]; }
  std::uint8_t at(int row, int column) const { return codes[index(row, column)]; }
  std::uint8_t* row(int row) { return &codes[index(row, 1)]; }
  const std::uint8_t* row(int row) const { return &codes[index(row, 1)]; }
  std::string_view row_text(int row) const {
    return {reinterpret_cast<const char*>(this->row(row)), kTextColumns};
  }
  // Blanks rows [first, last].
  void blank_rows(int first, int last) {
    for (int r = first; r <= last; ++r) std::fill_n(row(r), kTextColumns, kBlank);
  }

  friend bool operator==(const TextCells&, const TextCells&) = default;

 private:
  static constexpr std::array<std::uint8_t, kCount> blank_codes() {
    std::array<std::uint8_t, kCount> blank{};
    blank.fill(kBlank);
    return blank;
  }
  static constexpr std::size_t index(int row, int column) {
    return static_cast<std::size_t>((row - 1) * kTextColumns + column - 1);
  }
};

}  // namespace zarn::pc
