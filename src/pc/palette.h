#pragma once

#include <array>
#include <cstdint>

namespace zarn::pc {

// The 16 colours of the PC colour set, in their standard order.
enum class PcColour : std::uint8_t {
  black,
  blue,
  green,
  cyan,
  red,
  magenta,
  brown,
  light_grey,
  dark_grey,
  light_blue,
  light_green,
  light_cyan,
  light_red,
  light_magenta,
  yellow,
  white,
};

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::array<Rgb, 16> kPcColourRgb = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

constexpr Rgb rgb_of(PcColour colour) {
  return kPcColourRgb[static_cast<std::size_t>(colour)];
}

// What the four colour numbers of the four-colour mode show.
struct ColourSetting {
  PcColour background = PcColour::black;
  std::uint8_t palette = 1;  // 0 or 1
  bool bright = true;
  friend bool operator==(const ColourSetting&, const ColourSetting&) = default;
};

// The PC colour shown by a colour number (0 to 3) under a setting.
constexpr PcColour shown_colour(ColourSetting setting, std::uint8_t colour_number) {
  if (colour_number == 0) return setting.background;
  // Palette 0: green, red, brown; palette 1: cyan, magenta, light grey. Bright adds 8.
  const int base = setting.palette == 0 ? 2 * colour_number : 2 * colour_number + 1;
  return static_cast<PcColour>(setting.bright ? base + 8 : base);
}

}  // namespace zarn::pc
