/*
 * Works out whether the address space still left covers two thread stacks plus a fixed heap for
 * the sound library, and words the result for a person. The overload without arguments measures
 * the process and hands the numbers to the one that decides.
 */
#include "machines/posix/sound_memory.h"

#include <cstdio>

#include "machines/posix/address_space.h"

namespace zarn::machines::posix {

namespace {

constexpr std::uint64_t kMegabyte = 1024ULL * 1024;
constexpr int kLibraryThreads = 2;

}  // namespace

std::optional<SoundMemoryShortfall> sound_memory_shortfall(std::uint64_t left,
                                                           std::uint64_t thread_stack) {
  // With 8 MB stacks this is 2 * 8 + 4 = 20 MB; having exactly that much left counts as enough.
  const std::uint64_t needed = kLibraryThreads * thread_stack + kSoundLibraryHeap;
  if (left >= needed) return std::nullopt;
  return SoundMemoryShortfall{.left = left, .needed = needed};
}

std::optional<SoundMemoryShortfall> sound_memory_shortfall() {
  const auto left = address_space_left();
  // No value here means no limit, so there is no shortfall to report.
  if (!left) return std::nullopt;
  return sound_memory_shortfall(*left, default_thread_stack());
}

ShortfallText describe(const SoundMemoryShortfall& shortfall) {
  ShortfallText text{};
  // What is left rounded down, what is needed up: the figures never hide the shortfall.
  std::snprintf(text.data(), text.size(),
                "too little memory for the sound library: %llu MB of address space left, %llu MB "
                "needed",
                static_cast<unsigned long long>(shortfall.left / kMegabyte),
                static_cast<unsigned long long>((shortfall.needed + kMegabyte - 1) / kMegabyte));
  return text;
}

}  // namespace zarn::machines::posix
