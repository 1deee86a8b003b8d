#pragma once

namespace zarn::errors {

// Ends the program at the player's request: no text, no wait, exit status 0.
[[noreturn]] void end_program();

}  // namespace zarn::errors
