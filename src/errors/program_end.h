#pragma once

#include <cstdint>

namespace zarn::errors {

using ErrorNumber = std::uint16_t;

// The numbers of the run-time errors the game can meet.
inline constexpr ErrorNumber kIllegalFunctionCall = 5;
inline constexpr ErrorNumber kOverflow = 6;
inline constexpr ErrorNumber kOutOfMemory = 7;
inline constexpr ErrorNumber kTypeMismatch = 13;
inline constexpr ErrorNumber kOutOfStringSpace = 14;
inline constexpr ErrorNumber kInputPastEndOfFile = 62;

// Where in the game's code a failing operation was called, in the old segment:offset form.
struct CodeLocation {
  std::uint16_t unit = 0;
  std::uint16_t offset = 0;
  friend bool operator==(const CodeLocation&, const CodeLocation&) = default;
};

enum class EndCause : std::uint8_t {
  end_program,     // the player chose to stop
  run_time_error,  // an operation failed; the report follows
  break_key,       // the interrupt key during line entry
  input_ended,     // redirected standard input ran out at a key read
  window_closed,   // the user closed the window
};

// Thrown by every way out of the program; only the program's top level catches it. Number entry
// shows the errors of its own conversion without it, and asks again.
struct ProgramEnd {
  EndCause cause = EndCause::end_program;
  ErrorNumber error = 0;
  CodeLocation location{};
};

}  // namespace zarn::errors
