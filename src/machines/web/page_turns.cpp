/*
 * Gives the browser its turn, either plainly or, while a remote session is linked, timed and with
 * the session served before and after.
 */
#include "machines/web/page_turns.h"

#include <algorithm>

#include "machines/remote/remote_session.h"
#include "machines/web/browser.h"
#include "pc/machine.h"

namespace zarn::machines::web {

// Dereferences session_ unchecked, so callers test it for null first.
void PageTurns::serve() const {
  session_->serve();
  if (session_->run_ending()) throw pc::ShutdownRequested{};
}

void PageTurns::sleep(double ms) const {
  if (session_ == nullptr || !session_->remote()) return zarn_web_sleep(ms);
  serve();
  // May return early: for 100 ms with turn_ms() at 16 it sleeps 16, so callers loop to their
  // deadline.
  zarn_web_sleep(std::min(ms, session_->turn_ms()));
  serve();
}

void PageTurns::wait_for_page() const {
  if (session_ == nullptr || !session_->remote()) return zarn_web_wait_for_page();
  serve();
  zarn_web_sleep(session_->turn_ms());
  serve();
}

bool PageTurns::between_runs() const {
  if (session_ == nullptr || !session_->remote()) {
    zarn_web_wait_for_page();
  } else {
    session_->serve();
    // A run already due skips the turn, which would only delay it.
    if (!session_->run_ending()) zarn_web_sleep(session_->turn_ms());
    session_->serve();
  }
  return session_ != nullptr && session_->run_ending();
}

}  // namespace zarn::machines::web
