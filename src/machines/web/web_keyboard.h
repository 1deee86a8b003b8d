#pragma once

#include <deque>
#include <optional>

#include "machines/web/page_turns.h"
#include "pc/machine.h"

namespace zarn::machines::web {

// The type-ahead buffer of the page. The page's key handler fills it between two turns of the
// program (one thread: nothing runs at the same time), and a wait gives the browser its turn
// until a key comes.
class WebKeyboard final : public pc::Keyboard {
 public:
  WebKeyboard() = default;
  explicit WebKeyboard(PageTurns turns) : turns_(turns) {}

  void push(pc::KeyEvent event) { events_.push_back(event); }
  bool has_events() const { return !events_.empty(); }

  std::optional<pc::KeyEvent> poll() override;
  pc::KeyEvent wait() override;
  void discard_typed() override { events_.clear(); }

 private:
  PageTurns turns_;
  std::deque<pc::KeyEvent> events_;
};

}  // namespace zarn::machines::web
