/*
 * Takes the output of encode_png apart again and compares it with the picture that went in.
 * chunks_of splits the file and checks its framing, inflated unpacks the pixel data through zlib,
 * and the tests compare the header, the rows and the end. The last test covers pictures that must
 * be refused.
 */
#include "tools/icon/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::icon {
namespace {

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 2C gives 300. The caller
// sees to it that four bytes are there. The cast keeps a byte above 0x7F from being sign-extended
// over the bits already read.
std::uint32_t u32_at(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

struct Chunk {
  std::string type;
  std::string data;
};

// Splits a PNG file into its chunks, checking the signature and every CRC.
std::vector<Chunk> chunks_of(std::string_view png) {
  EXPECT_EQ(png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  // A chunk takes 12 bytes besides its data: four each for length, type and CRC. An IEND chunk
  // with no data is just those 12, hence <=.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = u32_at(png, at);
    // The CRC covers the type and the data but not the length, so body starts behind the length
    // field.
    const std::string_view body = png.substr(at + 4, 4 + length);
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    EXPECT_EQ(u32_at(png, at + 8 + length), crc) << "CRC of " << body.substr(0, 4);
    chunks.push_back({std::string(body.substr(0, 4)), std::string(body.substr(4))});
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "nothing after the last chunk";
  return chunks;
}

// size is the room given to the data, not its expected length: uncompress fails when it is too
// small, and otherwise sets out_size to what it wrote, to which the string is cut.
std::string inflated(const std::string& data, std::size_t size) {
  std::string out(size, '\0');
  uLongf out_size = static_cast<uLongf>(size);
  EXPECT_EQ(
      uncompress(reinterpret_cast<Bytef*>(out.data()), &out_size,
                 reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())),
      Z_OK);
  out.resize(out_size);
  return out;
}

TEST(PngFileTest, HoldsHeaderRowsAndEndInThatOrder) {
  const RgbImage image{
      3, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {255, 0, 128}}};
  const std::vector<Chunk> chunks = chunks_of(encode_png(image));
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // The length is spelled out because the literal holds zero bytes, at which a conversion from a C
  // string would stop.
  EXPECT_EQ(chunks[0].data, std::string("\0\0\0\3\0\0\0\2\x08\x02\0\0\0", 13))
      << "3 x 2, 8-bit RGB, deflate, no filtering method but 0, no interlacing";
  EXPECT_EQ(chunks[1].type, "IDAT");
  // Two rows of one filter byte and 3 * 3 colour bytes make 20, well within the 64 allowed.
  EXPECT_EQ(inflated(chunks[1].data, 64),
            std::string("\0\1\2\3\4\5\6\7\x08\x09\0\x0a\x0b\x0c\x0d\x0e\x0f\xff\0\x80", 20))
      << "each row behind a filter byte of 0";
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_EQ(chunks[2].data, "");
}

// The raw pixels take 256 * 256 * 3 = 196608 bytes, so staying under 4096 shows that the data is
// really packed.
TEST(PngFileTest, LargePicturesAreCompressed) {
  const RgbImage image{256, 256, std::vector<pc::Rgb>(256 * 256, {0x00, 0x00, 0xAA})};
  const std::string png = encode_png(image);
  EXPECT_LT(png.size(), 4096u);
  const std::vector<Chunk> chunks = chunks_of(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(inflated(chunks[1].data, 256 * (1 + 3 * 256)).size(), 256u * (1 + 3 * 256));
}

TEST(PngFileTest, RefusesWhatIsNotAPicture) {
  // No pixels at all, three pixels where 2 x 2 needs four, and a negative width.
  const RgbImage cases[] = {
      {0, 0, {}},
      {2, 2, std::vector<pc::Rgb>(3)},
      {-1, 1, {}},
  };
  for (const RgbImage& image : cases) {
    EXPECT_THROW(encode_png(image), std::invalid_argument) << image.width << " x " << image.height;
  }
}

}  // namespace
}  // namespace zarn::icon
