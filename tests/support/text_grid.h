#pragma once

#include <string>
#include <vector>

#include "pc/canvas.h"

namespace zarn::testing {

// The character shown in a cell (row and column from 1), read back through the glyph table:
// colour number 3 is ink, anything else paper. '\x7F' stands for a cell that shows no glyph
// (mixed colours or an unknown shape); blank cells read as ' '.
char read_cell(const pc::Canvas& canvas, int row, int column);

// The 40 characters of a row of the text grid.
std::string read_row(const pc::Canvas& canvas, int row);

// A row with its trailing blanks removed.
std::string read_row_trimmed(const pc::Canvas& canvas, int row);

// Rows 1 to 25, trailing blanks removed.
std::vector<std::string> read_grid(const pc::Canvas& canvas);

// How many pixels of the canvas hold a colour number.
int count_pixels(const pc::Canvas& canvas, std::uint8_t colour_number);

}  // namespace zarn::testing
