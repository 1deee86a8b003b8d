/*
 * Hands out keys in the order they were pushed; a wait keeps giving the page turns until one is
 * queued.
 */
#include "machines/web/web_keyboard.h"

namespace zarn::machines::web {

std::optional<pc::KeyEvent> WebKeyboard::poll() {
  if (events_.empty()) return std::nullopt;
  const pc::KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

pc::KeyEvent WebKeyboard::wait() {
  while (events_.empty()) turns_.wait_for_page();
  return *poll();
}

}  // namespace zarn::machines::web
