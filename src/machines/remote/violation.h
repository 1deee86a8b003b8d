#pragma once

#include <string_view>

namespace zarn::machines::remote {

// What the other device sent that a faithful page never sends: the link is closed on the first,
// its reason (a few plain ASCII words) shown on the page.
struct Violation {
  std::string_view reason;
  friend bool operator==(const Violation&, const Violation&) = default;
};

}  // namespace zarn::machines::remote
