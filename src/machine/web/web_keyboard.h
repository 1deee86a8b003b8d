#pragma once

#include <deque>
#include <optional>

#include "machine/machine.h"

namespace zarn::machine::web {

// The type-ahead buffer of the page. The page's key handler fills it between two turns of the
// program (one thread: nothing runs at the same time), and a wait gives the browser its turn
// until a key comes.
class WebKeyboard final : public Keyboard {
 public:
  void push(KeyEvent event) { events_.push_back(event); }
  bool has_events() const { return !events_.empty(); }

  std::optional<KeyEvent> poll() override;
  KeyEvent wait() override;
  void discard_typed() override { events_.clear(); }

 private:
  std::deque<KeyEvent> events_;
};

}  // namespace zarn::machine::web
