#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zarn::machines::posix {

// Whether the process has room for the system's sound library. Under a limit on the address
// space (ulimit -v) the library's thread that watches for sound devices can be left with a
// stack and not a page more; its next allocation fails, which it does not check, and the whole
// process dies of it. Where less than the library needs is left, the game plays silent instead.
struct SoundMemoryShortfall {
  std::uint64_t left = 0;    // bytes of address space left
  std::uint64_t needed = 0;  // bytes the sound library needs
};

// The library needs two threads' stacks (its device watcher, SDL's audio thread) and this for
// its configuration, device list and buffers, which take about 0.5 MB, with room to spare.
constexpr std::uint64_t kSoundLibraryHeap = 4ULL * 1024 * 1024;

// The shortfall when `left` bytes are left and a thread's stack takes `thread_stack`.
std::optional<SoundMemoryShortfall> sound_memory_shortfall(std::uint64_t left,
                                                           std::uint64_t thread_stack);
// The shortfall of this process, none without a limit.
std::optional<SoundMemoryShortfall> sound_memory_shortfall();

// "too little memory for the sound library: 8 MB of address space left, 20 MB needed", without
// allocating.
using ShortfallText = std::array<char, 128>;
ShortfallText describe(const SoundMemoryShortfall& shortfall);

}  // namespace zarn::machines::posix
