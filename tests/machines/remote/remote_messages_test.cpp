// Each message's bytes, both ways, and the bytes a changed page might send that are refused.
#include "machines/remote/remote_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "support/test_names.h"

namespace zarn::machines::remote {
namespace {

using Bytes = std::vector<std::uint8_t>;
using pc::KeyEvent;

// One row serves both directions: the message must encode to exactly these bytes, and these bytes
// must decode to the message.
struct RoundTrip {
  const char* what;
  Message message;
  Bytes bytes;
};

// GoogleTest finds this overload by the argument's type and prints the case's name, where it would
// otherwise dump the struct's raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) {
  *out << c.what;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, EncodesToItsLayoutAndDecodesBack) {
  const RoundTrip& c = GetParam();
  // Both directions are held to bytes written out by hand. Encoding and then decoding alone would
  // miss a mistake that both share, such as swapped fields.
  EXPECT_EQ(encode(c.message), c.bytes);
  EXPECT_EQ(decode(c.bytes), std::optional<Message>(c.message));
}

// Numbers are little-endian: 0x04030201 is sent as 1, 2, 3, 4. Byte 0 is the kind, and the bytes
// no field uses are zero. A keys message has a 20-byte head, with the count of keys at 1, the run
// at 4, the total at 8 and the watermark at 12. Then come 12 bytes for each key: eight of stamp,
// one of kind (0 character, 1 extended, 2 break), one of code and two of zero. So the watermark
// 300, which is 0x12c, reads 0x2c, 1 and six zeros.
const RoundTrip kRoundTrips[] = {
    {"hello_player_2", Hello{kProtocolVersion, Seat::player2}, {1, 1, 1, 0}},
    {"ping",
     Ping{0x04030201, 0x000f0e0d0c0b0a09},
     {2, 0, 0, 0, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 0}},
    {"pong_of_negative_times", Pong{7, -1, -2}, {3,    0,    0,    0,    7,    0,    0,    0,
                                                 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                                 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
    {"start", Start{2, 1'000'000, 40'000}, {4, 0, 0, 0, 2,    0,    0, 0, 0x40, 0x42, 0x0f, 0,
                                            0, 0, 0, 0, 0x40, 0x9c, 0, 0, 0,    0,    0,    0}},
    {"keys_heartbeat", Keys{1, 0, 300, {}}, {5, 0, 0,    0, 1, 0, 0, 0, 0, 0,
                                             0, 0, 0x2c, 1, 0, 0, 0, 0, 0, 0}},
    {"keys_of_each_kind",
     Keys{3,
          12,
          0x200,
          {{0x100, KeyEvent::character(' ')},
           {0x100, KeyEvent::extended(72)},
           {0x1ff, KeyEvent::break_key()}}},
     {5,    3, 0, 0, 3, 0, 0, 0, 12, 0,   0, 0, 0, 2, 0, 0, 0, 0, 0, 0,  //
      0,    1, 0, 0, 0, 0, 0, 0, 0,  ' ', 0, 0,                          //
      0,    1, 0, 0, 0, 0, 0, 0, 1,  72,  0, 0,                          //
      0xff, 1, 0, 0, 0, 0, 0, 0, 2,  0,   0, 0}},
    {"keys_at_the_times_edges",
     Keys{1, 1, std::int64_t{1} << 52, {{-(std::int64_t{1} << 52), KeyEvent::character(255)}}},
     {5, 1, 0, 0, 1, 0, 0,    0,    1, 0,   0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0,  //
      0, 0, 0, 0, 0, 0, 0xf0, 0xff, 0, 255, 0, 0}},
    {"bye_on_a_fault", Bye{Bye::Reason::fault}, {6, 1, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RoundTripTest, ::testing::ValuesIn(kRoundTrips),
                         zarn::testing::PrintedName());

TEST(RoundTripTest, KeysAtTheMostItHolds) {
  Keys keys{1, 20, 5000, {}};
  // The stamps rise by one from 1000, since decoding refuses keys out of stamp order.
  for (std::size_t i = 0; i < kRepeatedKeys; ++i) {
    keys.keys.push_back({static_cast<std::int64_t>(1000 + i), KeyEvent::character('0')});
  }
  const Bytes bytes = encode(keys);
  // 20 bytes of head and 12 for each key, with nothing after the last.
  EXPECT_EQ(bytes.size(), 20 + 12 * kRepeatedKeys);
  EXPECT_EQ(decode(bytes), std::optional<Message>(keys));
}

TEST(EncodeTest, MoreKeysThanAMessageHoldsIsTheCallersFault) {
  // One key over the limit. The keys keep their default values, as it is their number that must
  // make encode throw instead of sending a shortened list.
  Keys keys{1, 20, 5000, std::vector<StampedKey>(kRepeatedKeys + 1)};
  EXPECT_THROW(encode(keys), std::length_error);
}

// Each row starts from a message that decodes and spoils its bytes in place, so a row needs to
// state just the difference.
struct Refused {
  const char* what;
  Message valid;                       // a message whose bytes are changed
  std::function<void(Bytes&)> change;  // into bytes that must not decode
};

void PrintTo(const Refused& c, std::ostream* out) {
  *out << c.what;
}

class RefusedTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedTest, DoesNotDecode) {
  const Refused& c = GetParam();
  Bytes bytes = encode(c.valid);
  // Checked before the change, so that a refusal afterwards is owed to the change and not to a bad
  // starting message.
  ASSERT_TRUE(decode(bytes).has_value());
  c.change(bytes);
  EXPECT_FALSE(decode(bytes).has_value());
}

// Where a keys message of two keys holds its first key's kind and code, and its second key's stamp.
constexpr std::size_t kFirstKind = 28, kFirstCode = 29, kSecondStamp = 32;

// The offset and value are captured by copy, as the returned function runs long after this call
// has ended. An offset outside the message makes at() throw, so a wrong one cannot pass unnoticed.
std::function<void(Bytes&)> set(std::size_t at, std::uint8_t value) {
  return [at, value](Bytes& bytes) { bytes.at(at) = value; };
}
std::function<void(Bytes&)> grow(std::size_t count) {
  return [count](Bytes& bytes) { bytes.insert(bytes.end(), count, 0); };
}
// The count must not exceed the message's size, or the unsigned subtraction would wrap to a huge
// length.
std::function<void(Bytes&)> shrink(std::size_t count) {
  return [count](Bytes& bytes) { bytes.resize(bytes.size() - count); };
}
// The eight bytes at `at` as one little-endian value.
std::function<void(Bytes&)> set_i64(std::size_t at, std::int64_t value) {
  return [at, value](Bytes& bytes) {
    for (std::size_t i = 0; i < 8; ++i) {
      // Made unsigned first, a negative value gives its two's complement bytes: -1 becomes eight
      // bytes of 0xff.
      bytes.at(at + i) = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
  };
}

// The first key's kind and code.
std::function<void(Bytes&)> set_first_key(std::uint8_t kind, std::uint8_t code) {
  // Set together because a code is judged by its kind: code 0 is refused for a character, yet it
  // is the one a break carries.
  return [kind, code](Bytes& bytes) {
    bytes.at(kFirstKind) = kind;
    bytes.at(kFirstCode) = code;
  };
}

const Hello kHello{kProtocolVersion, Seat::player1};
const Ping kPing{1, 100};
const Pong kPong{1, 100, 200};
const Start kStart{1, 100, 40'000};
// The numbers sit right at the rules the rows below break: a total of 2 for two keys, so 1 is too
// few, and a first stamp of 100, so a second of 99 is out of order.
const Keys kTwoKeys{1, 2, 500, {{100, KeyEvent::character(' ')}, {200, KeyEvent::character('0')}}};
const Bye kBye{Bye::Reason::left};
// One beyond 2^52, which is itself still accepted, as the round trip at the times' edges shows;
// negated, it is one below the lowest time.
constexpr std::int64_t kPastTheTimes = (std::int64_t{1} << 52) + 1;

// The rows copy the messages above, which must therefore stay defined before this table. Offsets
// follow the layouts of the round trips: byte 31 is the last of the first key, 20 + 11. Two keys
// take 44 bytes, so shrink(12) leaves a count of 2 with one key behind it, and grow(12) adds room
// for a third that the count does not own.
const Refused kRefused[] = {
    {"empty", kBye, [](Bytes& bytes) { bytes.clear(); }},
    {"kind_alone", kBye, shrink(3)},
    {"hello_short", kHello, shrink(1)},
    {"hello_long", kHello, grow(1)},
    {"ping_short", kPing, shrink(1)},
    {"ping_long", kPing, grow(1)},
    {"pong_short", kPong, shrink(8)},
    {"pong_long", kPong, grow(1)},
    {"start_short", kStart, shrink(1)},
    {"start_long", kStart, grow(8)},
    {"keys_short_of_its_count", kTwoKeys, shrink(12)},
    {"keys_beyond_its_count", kTwoKeys, grow(12)},
    {"keys_a_byte_short", kTwoKeys, shrink(1)},
    {"bye_long", kBye, grow(1)},
    {"kind_0", kBye, set(0, 0)},
    {"kind_7", kBye, set(0, 7)},
    {"kind_255", kBye, set(0, 255)},
    {"hello_version_0", kHello, set(1, 0)},
    {"hello_seat_2", kHello, set(2, 2)},
    {"hello_padding", kHello, set(3, 1)},
    {"ping_padding", kPing, set(1, 1)},
    {"pong_padding", kPong, set(3, 0x80)},
    {"start_padding", kStart, set(2, 1)},
    {"keys_padding", kTwoKeys, set(2, 1)},
    {"key_padding", kTwoKeys, set(31, 1)},
    {"bye_padding", kBye, set(2, 1)},
    {"bye_reason_2", kBye, set(1, 2)},
    {"keys_more_than_it_repeats", kTwoKeys,
     [](Bytes& bytes) {
       // The length is raised along with the count, so the two still agree and the message is not
       // refused for a mismatch between them.
       bytes.at(1) = kRepeatedKeys + 1;
       bytes.resize(20 + 12 * (kRepeatedKeys + 1));
     }},
    {"keys_fewer_in_total_than_here", kTwoKeys, set(8, 1)},
    {"keys_out_of_stamp_order", kTwoKeys, set_i64(kSecondStamp, 99)},
    {"ping_time_past_the_range", kPing, set_i64(8, kPastTheTimes)},
    {"pong_time_before_the_range", kPong, set_i64(16, -kPastTheTimes)},
    {"start_time_past_the_range", kStart, set_i64(8, kPastTheTimes)},
    {"start_negative_delay", kStart, set_i64(16, -1)},
    {"keys_watermark_past_the_range", kTwoKeys, set_i64(12, kPastTheTimes)},
    {"key_stamp_past_the_range", kTwoKeys, set_i64(kSecondStamp, kPastTheTimes)},
    {"key_kind_3", kTwoKeys, set_first_key(3, ' ')},
    {"key_character_0", kTwoKeys, set_first_key(0, 0)},
    {"key_extended_0", kTwoKeys, set_first_key(1, 0)},
    {"key_extended_keypad_centre", kTwoKeys, set_first_key(1, 76)},
    {"key_extended_past_the_keyboard", kTwoKeys, set_first_key(1, 141)},
    {"key_break_with_a_code", kTwoKeys, set_first_key(2, 3)},
};

INSTANTIATE_TEST_SUITE_P(Bytes, RefusedTest, ::testing::ValuesIn(kRefused),
                         zarn::testing::PrintedName());

}  // namespace
}  // namespace zarn::machines::remote
