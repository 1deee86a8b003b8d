/*
 * Encodes a picture as PNG in memory: the pixels become filtered rows, the rows one zlib stream,
 * and the stream the single data chunk between header and end chunk. Helpers append to a string,
 * so the order of the calls is the order of the bytes in the file.
 */
#include "tools/icon/png_file.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace zarn::icon {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::uint8_t kBitDepth = 8;
constexpr std::uint8_t kColourTypeRgb = 2;
constexpr std::uint8_t kNoFilter = 0;

// PNG stores numbers with the highest byte first, whatever the machine's own order: 640 becomes 00
// 00 02 80.
void append_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += static_cast<char>((value >> shift) & 0xFFu);
  }
}

// Length, type, data and the CRC of type and data.
void append_chunk(std::string& out, std::string_view type, std::string_view data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  // Joined so that one crc32 call runs over both; the length above counts the data alone, so it is
  // 0 for IEND.
  const std::string body = std::string(type) + std::string(data);
  out += body;
  const auto* bytes = reinterpret_cast<const Bytef*>(body.data());
  append_u32(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(body.size()))));
}

// Each row behind its filter byte.
std::string scanlines(const RgbImage& image) {
  std::string raw;
  // One filter byte and three colour bytes per pixel: a 2 x 2 picture takes 2 * (1 + 6) = 14
  // bytes.
  raw.reserve(static_cast<std::size_t>(image.height * (1 + 3 * image.width)));
  for (int y = 0; y < image.height; ++y) {
    raw += static_cast<char>(kNoFilter);
    for (int x = 0; x < image.width; ++x) {
      const pc::Rgb rgb = image.at(x, y);
      raw += static_cast<char>(rgb.red);
      raw += static_cast<char>(rgb.green);
      raw += static_cast<char>(rgb.blue);
    }
  }
  return raw;
}

std::string deflated(const std::string& raw) {
  // The bound is the worst case for this input, so the buffer can't be too small. compress2 takes
  // size as the room available and sets it to the length written, which the resize below cuts to.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("cannot compress the picture");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string encode_png(const RgbImage& image) {
  // Checked before anything reads the pixels, because at() does no bounds check of its own.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width * image.height)) {
    throw std::invalid_argument("not a picture");
  }
  std::string header;
  append_u32(header, static_cast<std::uint32_t>(image.width));
  append_u32(header, static_cast<std::uint32_t>(image.height));
  header += static_cast<char>(kBitDepth);
  header += static_cast<char>(kColourTypeRgb);
  header += std::string(3, '\0');  // deflate, adaptive filtering, no interlacing

  std::string png(kSignature);
  // IHDR must come first and IEND last for a reader to accept the file.
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", deflated(scanlines(image)));
  append_chunk(png, "IEND", "");
  return png;
}

}  // namespace zarn::icon
