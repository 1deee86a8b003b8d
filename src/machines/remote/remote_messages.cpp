/*
 * Converts messages to and from their byte layouts. encode picks the write overload for the
 * variant's alternative and collects its bytes in a Writer; decode settles the kind and exact
 * length first, then lets one read function walk the bytes through a Reader. That length check is
 * what keeps the Reader inside its span, so the size constants, the write functions and the read
 * functions must change together. Range faults gather in the Reader and are asked for once, after
 * the last field.
 */
#include "machines/remote/remote_messages.h"

#include <stdexcept>
#include <type_traits>

#include "pc/pc_key_codes.h"

namespace zarn::machines::remote {

namespace {

// These values are the first byte on the wire. decode tests only the two ends, so hello must stay
// the lowest, bye the highest, with no gap between.
enum class Kind : std::uint8_t { hello = 1, ping = 2, pong = 3, start = 4, keys = 5, bye = 6 };

// The lengths include the kind byte. A keys message is its head plus kKeyBytes for each key.
constexpr std::size_t kHelloBytes = 4;
constexpr std::size_t kPingBytes = 16;
constexpr std::size_t kPongBytes = 24;
constexpr std::size_t kStartBytes = 24;
constexpr std::size_t kKeysHeadBytes = 20;
constexpr std::size_t kKeyBytes = 12;
constexpr std::size_t kByeBytes = 4;
// About 142 years. A time this large still fits in 64 signed bits when multiplied by 1000, as
// RemoteRun does to get nanoseconds from a start time.
constexpr std::int64_t kMostTimeUs = std::int64_t{1} << 52;

// The constructor puts down the kind byte, so each write function begins at the layout's second
// byte.
class Writer {
 public:
  explicit Writer(Kind kind) { byte(static_cast<std::uint8_t>(kind)); }
  void byte(std::uint8_t value) { bytes_.push_back(value); }
  void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void u32(std::uint32_t value) { little_endian(value, 4); }
  // A negative time goes out as its two's complement: -1 becomes eight bytes of 0xFF, which
  // Reader::time turns back into -1.
  void i64(std::int64_t value) { little_endian(static_cast<std::uint64_t>(value), 8); }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  void little_endian(std::uint64_t value, int count) {
    // Lowest byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
    for (int i = 0; i < count; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t> bytes_;
};

// Reads fields in order; any field out of its range marks the whole message bad, so that each
// decoder reads straight through and asks once at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  // No bounds check here: decode must have matched the span's size to the layout before any read.
  std::uint8_t byte() { return bytes_[at_++]; }
  void zeros(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) require(byte() == 0);
  }
  std::uint32_t u32() { return static_cast<std::uint32_t>(little_endian(4)); }
  std::int64_t time() {
    const auto value = static_cast<std::int64_t>(little_endian(8));
    require(value >= -kMostTimeUs && value <= kMostTimeUs);
    return value;
  }
  // Once false it stays false. Reading goes on after a bad field, so later code still runs on
  // values already refused.
  void require(bool condition) { good_ = good_ && condition; }
  bool good() const { return good_; }

 private:
  std::uint64_t little_endian(int count) {
    std::uint64_t value = 0;
    // Each byte is widened to 64 bits before the shift, which reaches 56 for the last byte of a
    // time.
    for (int i = 0; i < count; ++i) value |= std::uint64_t{byte()} << (8 * i);
    return value;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool good_ = true;
};

bool is_deliverable(pc::KeyEvent key) {
  switch (key.kind) {
    case pc::KeyEvent::Kind::character:
      return key.code != 0;
    case pc::KeyEvent::Kind::extended:
      return pc::is_recognised_extended(key.code);
    case pc::KeyEvent::Kind::break_key:
      return key.code == 0;
  }
  // Reached for a kind outside the enumeration: read_keys calls this even after it has marked such
  // a kind bad.
  return false;
}

void write(Writer& out, const Hello& hello) {
  out.byte(hello.version);
  out.byte(static_cast<std::uint8_t>(hello.seat));
  out.zeros(1);
}

void write(Writer& out, const Ping& ping) {
  out.zeros(3);
  out.u32(ping.sequence);
  out.i64(ping.sent_us);
}

void write(Writer& out, const Pong& pong) {
  out.zeros(3);
  out.u32(pong.sequence);
  out.i64(pong.ping_sent_us);
  out.i64(pong.reply_us);
}

void write(Writer& out, const Start& start) {
  out.zeros(3);
  out.u32(start.run);
  out.i64(start.start_us);
  out.i64(start.delay_us);
}

void write(Writer& out, const Keys& keys) {
  // decode refuses a count above kRepeatedKeys, so such a message could never be read at the other
  // end.
  if (keys.keys.size() > kRepeatedKeys) throw std::length_error("more keys than a message holds");
  out.byte(static_cast<std::uint8_t>(keys.keys.size()));
  out.zeros(2);
  out.u32(keys.run);
  out.u32(keys.total_keys);
  out.i64(keys.watermark_us);
  // Each turn writes 8 + 1 + 1 + 2 = 12 bytes, which is kKeyBytes.
  for (const StampedKey& key : keys.keys) {
    out.i64(key.stamp_us);
    out.byte(static_cast<std::uint8_t>(key.key.kind));
    out.byte(key.key.code);
    out.zeros(2);
  }
}

void write(Writer& out, const Bye& bye) {
  out.byte(static_cast<std::uint8_t>(bye.reason));
  out.zeros(2);
}

template <typename M>
constexpr Kind kind_of() {
  if constexpr (std::is_same_v<M, Hello>) return Kind::hello;
  if constexpr (std::is_same_v<M, Ping>) return Kind::ping;
  if constexpr (std::is_same_v<M, Pong>) return Kind::pong;
  if constexpr (std::is_same_v<M, Start>) return Kind::start;
  if constexpr (std::is_same_v<M, Keys>) return Kind::keys;
  if constexpr (std::is_same_v<M, Bye>) return Kind::bye;
}

Hello read_hello(Reader& in) {
  Hello hello;
  hello.version = in.byte();
  const std::uint8_t seat = in.byte();
  in.zeros(1);
  // A version of 0 was never sent; another version is the stream's concern, told as such.
  in.require(hello.version != 0 && seat <= static_cast<std::uint8_t>(Seat::player2));
  // The cast may hold a seat that is neither player when the check above failed; decode then
  // discards the whole message.
  hello.seat = static_cast<Seat>(seat);
  return hello;
}

Ping read_ping(Reader& in) {
  Ping ping;
  in.zeros(3);
  ping.sequence = in.u32();
  ping.sent_us = in.time();
  return ping;
}

Pong read_pong(Reader& in) {
  Pong pong;
  in.zeros(3);
  pong.sequence = in.u32();
  pong.ping_sent_us = in.time();
  pong.reply_us = in.time();
  return pong;
}

Start read_start(Reader& in) {
  Start start;
  in.zeros(3);
  start.run = in.u32();
  start.start_us = in.time();
  start.delay_us = in.time();
  // Only the sign is tested here. PeerGuard::check_start holds the delay to the narrower range of
  // ClockSync.
  in.require(start.delay_us >= 0);
  return start;
}

// The count is in range: the message's length was checked against it.
Keys read_keys(Reader& in) {
  Keys keys;
  const std::size_t count = in.byte();
  in.zeros(2);
  keys.run = in.u32();
  keys.total_keys = in.u32();
  keys.watermark_us = in.time();
  // The total includes the keys carried here, so it cannot be smaller than their count. A total of
  // 10 with 8 keys means these are the 3rd to the 10th of the run.
  in.require(keys.total_keys >= count);
  for (std::size_t i = 0; i < count; ++i) {
    StampedKey key;
    key.stamp_us = in.time();
    const std::uint8_t kind = in.byte();
    key.key.code = in.byte();
    in.zeros(2);
    in.require(kind <= static_cast<std::uint8_t>(pc::KeyEvent::Kind::break_key));
    key.key.kind = static_cast<pc::KeyEvent::Kind>(kind);
    in.require(is_deliverable(key.key));
    // Equal stamps are allowed, as two keys may share a microsecond. The empty test comes first
    // because back() needs an element.
    in.require(keys.keys.empty() || keys.keys.back().stamp_us <= key.stamp_us);
    keys.keys.push_back(key);
  }
  return keys;
}

Bye read_bye(Reader& in) {
  Bye bye;
  const std::uint8_t reason = in.byte();
  in.zeros(2);
  in.require(reason <= static_cast<std::uint8_t>(Bye::Reason::fault));
  bye.reason = static_cast<Bye::Reason>(reason);
  return bye;
}

// The length a message of this kind has, given its second byte (a keys message's count), or 0
// for a kind there is none of.
std::size_t expected_length(Kind kind, std::uint8_t second) {
  switch (kind) {
    case Kind::hello:
      return kHelloBytes;
    case Kind::ping:
      return kPingBytes;
    case Kind::pong:
      return kPongBytes;
    case Kind::start:
      return kStartBytes;
    case Kind::keys:
      // No keys gives 20 bytes, still enough to carry a watermark; 8 keys give 20 + 96 = 116. A
      // count of 9 gives 0, which decode treats as no valid length.
      return second <= kRepeatedKeys ? kKeysHeadBytes + kKeyBytes * second : 0;
    case Kind::bye:
      return kByeBytes;
  }
  return 0;
}

Message read(Reader& in, Kind kind) {
  switch (kind) {
    case Kind::hello:
      return read_hello(in);
    case Kind::ping:
      return read_ping(in);
    case Kind::pong:
      return read_pong(in);
    case Kind::start:
      return read_start(in);
    case Kind::keys:
      return read_keys(in);
    case Kind::bye:
      return read_bye(in);
  }
  // Not reached through decode, which has already turned away a kind outside the enumeration.
  return Bye{};
}

}  // namespace

std::vector<std::uint8_t> encode(const Message& message) {
  return std::visit(
      [](const auto& m) {
        // The kind comes from the alternative's type at compile time, so the first byte always
        // agrees with the write overload chosen below.
        Writer out(kind_of<std::decay_t<decltype(m)>>());
        write(out, m);
        return out.take();
      },
      message);
}

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
  // Both the kind and the second byte are read before the exact length is known, so two bytes must
  // be there.
  if (bytes.size() < 2) return std::nullopt;
  const auto kind = static_cast<Kind>(bytes[0]);
  if (bytes[0] < static_cast<std::uint8_t>(Kind::hello) ||
      bytes[0] > static_cast<std::uint8_t>(Kind::bye)) {
    return std::nullopt;
  }
  const std::size_t length = expected_length(kind, bytes[1]);
  // Both shorter and longer input is refused, so trailing bytes are never ignored.
  if (length == 0 || bytes.size() != length) return std::nullopt;
  Reader in(bytes);
  // Steps over the kind byte, already used above, so that the read functions begin at the second
  // byte as the write functions do.
  in.byte();
  Message message = read(in, kind);
  if (!in.good()) return std::nullopt;
  return message;
}

}  // namespace zarn::machines::remote
