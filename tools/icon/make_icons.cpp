// Draws the icons of the desktop entry from the game's own screen: a match in progress, run on
// the headless machine, cut to its square middle and scaled to each size asked for.
//   make_icons FOLDER SIZE...              writes FOLDER/zarn-SIZE.png for each SIZE
//   make_icons --maskable FOLDER SIZE...   writes FOLDER/zarn-maskable-SIZE.png, the picture
//                                          within the safe zone of a home screen's mask, on the
//                                          screen's background
//   make_icons --window-icon FILE SIZE     writes FILE, the C++ source of the window's icon of
//                                          that size (desktop/window_icon.h)
#include <array>
#include <cstdio>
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

std::string window_icon_source(const zarn::icon::RgbImage& image) {
  std::string source =
      "// Drawn from the game's match screen by tools/icon/make_icons when the game is built.\n"
      "#include <cstdint>\n\n#include \"desktop/window_icon.h\"\n\n"
      "namespace zarn::desktop {\n\nnamespace {\n\nconstexpr std::uint32_t kPixels[] = {\n";
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const zarn::pc::Rgb rgb = image.pixels[i];
    std::array<char, 16> word{};
    std::snprintf(word.data(), word.size(), "0xff%02x%02x%02x,", rgb.red, rgb.green, rgb.blue);
    source += word.data();
    source += (i + 1) % 8 == 0 ? "\n" : " ";
  }
  source += "};\n\n}  // namespace\n\nmachines::window::WindowIcon window_icon() {\n  return {" +
            std::to_string(image.width) + ", kPixels};\n}\n\n}  // namespace zarn::desktop\n";
  return source;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) == "--window-icon" && argc != 4) ||
      (std::string(argv[1]) == "--maskable" && argc < 4)) {
    std::cerr << "usage: make_icons FOLDER SIZE... | make_icons --maskable FOLDER SIZE... | "
                 "make_icons --window-icon FILE SIZE\n";
    return 2;
  }
  try {
    const zarn::pc::Frame frame = zarn::icon::match_in_progress();
    if (std::string(argv[1]) == "--window-icon") {
      const int size = parse_size(argv[3]);
      const auto image = zarn::icon::scaled_region(frame, zarn::icon::kIconRegion, size, size);
      write_file(argv[2], window_icon_source(image));
      return 0;
    }
    const bool maskable = std::string(argv[1]) == "--maskable";
    const int first = maskable ? 2 : 1;
    const std::string folder = argv[first];
    const std::string prefix = folder + (maskable ? "/zarn-maskable-" : "/zarn-");
    for (int i = first + 1; i < argc; ++i) {
      const int size = parse_size(argv[i]);
      const int inner = maskable ? zarn::icon::maskable_inner_size(size) : size;
      auto image = zarn::icon::scaled_region(frame, zarn::icon::kIconRegion, inner, inner);
      if (maskable) {
        image = zarn::icon::centred_on(image, size, zarn::pc::rgb_of(frame.colours.background));
      }
      write_file(prefix + std::to_string(size) + ".png", zarn::icon::encode_png(image));
    }
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "make_icons: " << failure.what() << '\n';
    return 1;
  }
}
