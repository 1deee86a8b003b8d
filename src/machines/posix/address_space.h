#pragma once

#include <cstdint>
#include <optional>

namespace zarn::machines::posix {

// The address space this process may still map under its limit (ulimit -v, RLIMIT_AS), in
// bytes; none without a limit, or where the kernel does not say what is mapped. Allocates
// nothing, so that it answers where memory is short.
std::optional<std::uint64_t> address_space_left();

// The stack a thread gets when its creator names no size: the C library's default, taken from
// ulimit -s at the start of the process.
std::uint64_t default_thread_stack();

}  // namespace zarn::machines::posix
