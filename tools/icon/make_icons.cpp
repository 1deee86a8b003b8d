// Draws the icons of the desktop entry from the game's own screen: a match in progress, run on
// the headless machine, cut to its square middle and scaled to each size asked for.
//   make_icons FOLDER SIZE...   writes FOLDER/zarn-SIZE.png for each SIZE
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/icon/icon_image.h"
#include "tools/icon/match_picture.h"
#include "tools/icon/png_file.h"

namespace {

constexpr int kLargestSize = 1024;

int parse_size(const std::string& text) {
  std::size_t end = 0;
  const int size = std::stoi(text, &end);
  if (end != text.size() || size < 1 || size > kLargestSize) {
    throw std::invalid_argument("not an icon size: " + text);
  }
  return size;
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_icons FOLDER SIZE...\n";
    return 2;
  }
  try {
    const zarn::pc::Frame frame = zarn::icon::match_in_progress();
    const std::string folder = argv[1];
    for (int i = 2; i < argc; ++i) {
      const int size = parse_size(argv[i]);
      const auto image = zarn::icon::scaled_region(frame, zarn::icon::kIconRegion, size, size);
      write_file(folder + "/zarn-" + std::to_string(size) + ".png", zarn::icon::encode_png(image));
    }
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "make_icons: " << failure.what() << '\n';
    return 1;
  }
}
