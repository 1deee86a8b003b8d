/*
 * Reads and writes binary PPM pictures held as RgbImage. The reader takes the header fields in
 * their fixed order, then three samples per pixel, and scales each sample to 0 to 255 whatever the
 * file's maximum value. Malformed input ends in an exception, so a caller never gets a partly
 * filled image.
 */
#include "ppm_image.h"

#include <cctype>
#include <limits>
#include <stdexcept>
#include <string>

namespace zarn::e2e {

namespace {

// Skips blanks and '#' comments between the fields of the header.
void skip_separators(std::istream& in) {
  while (true) {
    const int next = in.peek();
    if (next == '#') {
      // A comment cut off by the end of the file stops here too; the next peek then gives EOF and
      // the loop ends.
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    } else if (next != EOF && std::isspace(next) != 0) {
      in.get();
    } else {
      return;
    }
  }
}

int read_header_number(std::istream& in, const char* what) {
  skip_separators(in);
  long value = 0;
  // A failed read, a zero or a negative number is refused here, so later code can divide by the
  // maximum value.
  if (!(in >> value) || value < 1 || value > 65535) {
    throw std::runtime_error(std::string("PPM: bad ") + what);
  }
  return static_cast<int>(value);
}

std::uint8_t read_sample(std::istream& in, int max_value) {
  int value = in.get();
  // The high byte comes first. The stream is checked after both reads, so a sample cut in half
  // also throws.
  if (max_value > 255) value = value << 8 | in.get();
  if (!in) throw std::runtime_error("PPM: the pixels end early");
  // Adding half the maximum rounds to nearest: 0x8000 out of 65535 becomes 128, not 127.
  return static_cast<std::uint8_t>((value * 255 + max_value / 2) / max_value);
}

}  // namespace

RgbImage read_ppm(std::istream& in) {
  char magic[2] = {};
  if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6') {
    throw std::runtime_error("PPM: not a binary PPM (P6)");
  }
  RgbImage image;
  image.width = read_header_number(in, "width");
  image.height = read_header_number(in, "height");
  const int max_value = read_header_number(in, "maximum value");
  // Exactly one blank separates the header from the pixels.
  if (std::isspace(in.get()) == 0) throw std::runtime_error("PPM: bad header end");

  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  for (pc::Rgb& pixel : image.pixels) {
    pixel.red = read_sample(in, max_value);
    pixel.green = read_sample(in, max_value);
    pixel.blue = read_sample(in, max_value);
  }
  return image;
}

void write_ppm(std::ostream& out, const RgbImage& image) {
  out << "P6\n" << image.width << ' ' << image.height << "\n255\n";
  for (const pc::Rgb& pixel : image.pixels) {
    out.put(static_cast<char>(pixel.red));
    out.put(static_cast<char>(pixel.green));
    out.put(static_cast<char>(pixel.blue));
  }
}

}  // namespace zarn::e2e
