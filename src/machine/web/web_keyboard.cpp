/*
 * Takes keys from the queue in arrival order, through poll() even after a wait.
 */
#include "machine/web/web_keyboard.h"

#include "machine/web/browser.h"

namespace zarn::machine::web {

std::optional<KeyEvent> WebKeyboard::poll() {
  if (events_.empty()) return std::nullopt;
  const KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

// A click ends the page's wait too, so the queue is tested again.
KeyEvent WebKeyboard::wait() {
  while (events_.empty()) zarn_web_wait_for_page();
  return *poll();
}

}  // namespace zarn::machine::web
