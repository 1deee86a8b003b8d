// Reads a screenshot of the game's window back as what the game drew: the colours shown, and the
// text of the 25 rows with one PC colour taken as ink. Prints one fact per line for scripts:
//   window W H | picture X Y W H | border none|mixed|C | background C | ink C | inexact N
//   colour C COUNT (one line per colour present) | row R TEXT (25 lines, UTF-8, trailing blanks
//   removed) | region X0,Y0,X1,Y1 C:COUNT ... (one line per --region, colours present in order)
// where C is a PC colour number 0 to 15.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cp437_utf8.h"
#include "ppm_image.h"
#include "screen_sampling.h"
#include "support/text_grid.h"

namespace {

using zarn::pc::PcColour;

// What the command line asked for. An empty ink leaves the choice to run(), which can make it only
// once the colours are counted.
struct Options {
  std::string screenshot;
  std::optional<PcColour> ink;
  std::string canvas_ppm;            // empty: none written
  std::vector<std::string> regions;  // as given, "X0,Y0,X1,Y1"
};

// Exits with status 2, which lets a script tell a wrong command line from a failure while running,
// where main returns 1.
[[noreturn]] void usage() {
  std::cerr << "usage: screen_reader [--ink COLOUR] [--canvas-ppm FILE] [--region X0,Y0,X1,Y1]...\n"
               "                     SCREENSHOT.ppm\n"
               "  --ink COLOUR       PC colour (0-15) read as ink; default: the most common\n"
               "                     colour after the background\n"
               "  --canvas-ppm FILE  also write the 320x200 canvas as read, in exact colours\n"
               "  --region X0,Y0,X1,Y1\n"
               "                     count the colours of the canvas pixels between two corners,\n"
               "                     both included\n";
  std::exit(2);
}

// The text is copied because strtol needs a terminated string.
PcColour parse_colour(std::string_view text) {
  const std::string value(text);
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // The empty test is needed: strtol would give 0 for an empty value and leave end on the
  // terminator, which would pass as colour 0.
  if (value.empty() || *end != '\0' || number < 0 || number > 15) usage();
  return static_cast<PcColour>(number);
}

// Takes exactly four numbers separated by commas. Corners may come in either order or lie off the
// canvas, since region_counts sorts and clips them.
zarn::e2e::CanvasRect parse_region(const std::string& text) {
  int corners[4] = {};
  const char* at = text.c_str();
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    const long number = std::strtol(at, &end, 10);
    const char expected = i < 3 ? ',' : '\0';
    // A missing number leaves end at its start, so "1,,3,4" is refused; "1,2,3,4,5" is refused
    // because the fourth number must end the text.
    if (end == at || *end != expected || number < -10000 || number > 10000) usage();
    corners[i] = static_cast<int>(number);
    // Steps over the comma. After the fourth number this points past the terminator, but the loop
    // ends without reading it.
    at = end + 1;
  }
  return {corners[0], corners[1], corners[2], corners[3]};
}

// An option given last, without its value, matches none of the first branches and reaches usage()
// because it starts with a dash. So does a second screenshot name.
Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--ink" && has_value) {
      options.ink = parse_colour(argv[++i]);
    } else if (argument == "--canvas-ppm" && has_value) {
      options.canvas_ppm = argv[++i];
    } else if (argument == "--region" && has_value) {
      options.regions.emplace_back(argv[++i]);
      // The result is dropped: the call only makes a bad region end the program before any output.
      // The text itself is kept, as run() prints it back unchanged.
      parse_region(options.regions.back());
    } else if (!argument.starts_with("-") && options.screenshot.empty()) {
      options.screenshot = argument;
    } else {
      usage();
    }
  }
  if (options.screenshot.empty()) usage();
  return options;
}

int number_of(PcColour colour) {
  return static_cast<int>(colour);
}

// The count is dereferenced only once exactly one colour is known to be present, so most_common
// has a value there.
std::string border_text(const zarn::e2e::ColourCounts& counts) {
  int colours = 0;
  for (const int count : counts) colours += count > 0 ? 1 : 0;
  if (colours == 0) return "none";
  if (colours > 1) return "mixed";
  return std::to_string(number_of(*zarn::e2e::most_common(counts)));
}

// The ink by default: the most common colour that is not the background.
PcColour default_ink(zarn::e2e::ColourCounts counts, PcColour background) {
  // The counts are a copy, so clearing the background leaves the caller's figures whole. If the
  // picture has a single colour, nothing remains and the background itself becomes the ink.
  counts[static_cast<std::size_t>(background)] = 0;
  return zarn::e2e::most_common(counts).value_or(background);
}

zarn::e2e::RgbImage load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return zarn::e2e::read_ppm(in);
}

void save(const std::string& path, const zarn::e2e::RgbImage& image) {
  std::ofstream out(path, std::ios::binary);
  zarn::e2e::write_ppm(out, image);
  // Checked after writing, which also catches a file that could not be opened, as its stream is
  // already in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

int run(const Options& options) {
  const zarn::e2e::RgbImage screenshot = load(options.screenshot);
  // Must come before read_canvas, which does no size check of its own.
  if (screenshot.width < zarn::pc::kCanvasWidth || screenshot.height < zarn::pc::kCanvasHeight) {
    throw std::runtime_error("the screenshot is smaller than the canvas");
  }
  const zarn::e2e::CanvasReading reading = zarn::e2e::read_canvas(screenshot);
  const auto& picture = reading.picture;
  // Always has a value: read_canvas counts one colour for each of the 320x200 samples.
  const PcColour background = *zarn::e2e::most_common(reading.counts);
  const PcColour ink = options.ink.value_or(default_ink(reading.counts, background));

  std::cout << "window " << screenshot.width << ' ' << screenshot.height << '\n'
            << "picture " << picture.x << ' ' << picture.y << ' ' << picture.width << ' '
            << picture.height << '\n'
            << "border " << border_text(zarn::e2e::border_counts(screenshot, picture)) << '\n'
            << "background " << number_of(background) << '\n'
            << "ink " << number_of(ink) << '\n'
            << "inexact " << reading.inexact_samples << '\n';
  for (std::size_t colour = 0; colour < reading.counts.size(); ++colour) {
    if (reading.counts[colour] > 0) {
      std::cout << "colour " << colour << ' ' << reading.counts[colour] << '\n';
    }
  }
  // The rows are read from a two-colour mask, so text in any colour other than the ink comes out
  // blank. Run again with another --ink to read it.
  const auto rows = zarn::testing::read_grid(zarn::e2e::ink_canvas(reading, ink));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Rows are printed from 1 to match the screen's numbering, while the array starts at 0.
    std::cout << "row " << row + 1 << ' ' << zarn::e2e::utf8_of_cp437(rows[row]) << '\n';
  }

  for (const std::string& region : options.regions) {
    // Counts come from the canvas as read, so region corners are canvas pixels and do not depend
    // on the window's size.
    const zarn::e2e::ColourCounts counts = zarn::e2e::region_counts(reading, parse_region(region));
    std::cout << "region " << region;
    for (std::size_t colour = 0; colour < counts.size(); ++colour) {
      if (counts[colour] > 0) std::cout << ' ' << colour << ':' << counts[colour];
    }
    std::cout << '\n';
  }

  // Done last, so the facts are already printed if the file cannot be written; the status is then
  // 1.
  if (!options.canvas_ppm.empty()) save(options.canvas_ppm, zarn::e2e::canvas_image(reading));
  return 0;
}

}  // namespace

// Failures to open, read or write arrive here as exceptions and go to stderr, keeping stdout for
// the facts alone.
int main(int argc, char** argv) {
  try {
    return run(parse_options(argc, argv));
  } catch (const std::exception& failure) {
    std::cerr << "screen_reader: " << failure.what() << '\n';
    return 1;
  }
}
