#include "machines/posix/address_space.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace zarn::machines::posix {
namespace {

constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kHeadroom = 256 * kKilobyte * kKilobyte;
// What the process may map or unmap between the test's look at it and the function's.
constexpr double kMappedMeanwhile = 1024 * kKilobyte;

std::uint64_t mapped_now() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == "VmSize:") {
      std::uint64_t kilobytes = 0;
      status >> kilobytes;
      return kilobytes * kKilobyte;
    }
  }
  ADD_FAILURE() << "no VmSize in /proc/self/status";
  return 0;
}

// Lowers the soft limit on the address space for the test's span (the hard one stays, so that
// it can be raised back).
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t soft) {
    EXPECT_EQ(getrlimit(RLIMIT_AS, &saved_), 0);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    EXPECT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
  }
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit saved_{};
};

TEST(AddressSpaceTest, NoLimitLeavesNoFigure) {
  AddressSpaceLimit unlimited(RLIM_INFINITY);
  EXPECT_EQ(address_space_left(), std::nullopt);
}

TEST(AddressSpaceTest, LeftIsTheLimitLessWhatIsMapped) {
  std::optional<std::uint64_t> left;
  {
    AddressSpaceLimit limit(mapped_now() + kHeadroom);
    left = address_space_left();
  }
  ASSERT_TRUE(left.has_value());
  EXPECT_NEAR(static_cast<double>(*left), static_cast<double>(kHeadroom), kMappedMeanwhile);
}

TEST(AddressSpaceTest, ALimitBelowWhatIsMappedLeavesNothing) {
  std::optional<std::uint64_t> left;
  {
    // Nothing may be allocated under it: the check comes after.
    AddressSpaceLimit limit(kKilobyte * kKilobyte);
    left = address_space_left();
  }
  EXPECT_EQ(left, std::optional<std::uint64_t>(0));
}

TEST(AddressSpaceTest, ThreadStackIsWhatANewThreadGets) {
  std::size_t size = 0;
  std::thread([&size] {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
    EXPECT_EQ(pthread_attr_getstacksize(&attributes, &size), 0);
    pthread_attr_destroy(&attributes);
  }).join();
  EXPECT_EQ(default_thread_stack(), size);
}

}  // namespace
}  // namespace zarn::machines::posix
