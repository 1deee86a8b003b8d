/*
 * Checks how a page waits when alone and when linked for remote play. A real RemoteSession is fed
 * encoded messages as if they came from player 1, while the fake browser records how the program
 * waited: without limit for the page, or in timed sleeps. The tests cover waits for a key, busy
 * work and the turns between runs.
 */
#include "machines/web/page_turns.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_browser.h"
#include "machines/remote/remote_messages.h"
#include "machines/remote/remote_session.h"
#include "machines/web/browser_session_page.h"
#include "machines/web/web_clock.h"
#include "machines/web/web_keyboard.h"

namespace zarn::machines::web {
namespace {

using remote::Seat;

// Player 2's page, linked to player 1's, which has said hello (once the fake browser is there).
struct LinkedPage {
  void link() {
    session.linked(Seat::player2);
    session.received(remote::encode(remote::Hello{remote::kProtocolVersion, Seat::player1}), true);
  }
  // Declared before session, which is built on it.
  BrowserSessionPage page;
  remote::RemoteSession session{page};
};

TEST(PageTurns, AloneAWaitForAKeyIsThePagesOwn) {
  WebKeyboard keys{PageTurns{}};
  FakeBrowser browser(keys);
  // The key is due within the minute that the fake's page wait allows; a later one would make it
  // throw.
  browser.key_at_ms = browser.now_ms + 500;
  EXPECT_EQ(keys.wait(), pc::KeyEvent::character(' '));
  EXPECT_EQ(browser.page_waits, 1);
  EXPECT_TRUE(browser.sleeps_ms.empty());
}

TEST(PageTurns, LinkedEveryWaitIsTimedAndARemoteRunEndsThisOne) {
  LinkedPage linked;
  WebKeyboard keys{PageTurns(&linked.session)};
  FakeBrowser browser(keys);
  linked.link();
  browser.key_at_ms = browser.now_ms + 500;
  EXPECT_EQ(keys.wait(), pc::KeyEvent::character(' '));
  EXPECT_EQ(browser.page_waits, 0);
  ASSERT_FALSE(browser.sleeps_ms.empty());
  // The fake's clock moves only by sleeping here, so at 50 ms or less each, the key 500 ms away
  // takes at least ten sleeps.
  EXPECT_LE(*std::max_element(browser.sleeps_ms.begin(), browser.sleeps_ms.end()), 50.0);
  // Busy work too: its sleeps are the session's turns.
  WebClock clock(keys, PageTurns(&linked.session));
  // Drops the sleeps of the key wait, so that the next check sees only those of the busy work.
  browser.sleeps_ms.clear();
  clock.spend(pc::Work::pause_step, 10000);
  EXPECT_LE(*std::max_element(browser.sleeps_ms.begin(), browser.sleeps_ms.end()), 50.0);
  // Player 1 starts a run on both: this one ends at its next wait.
  linked.session.received(remote::encode(remote::Start{1, 5'000'000, 30'000}), true);
  // No key is planned any more, so only the remote start can end this wait. Busy work must end the
  // same way, not run out its cost.
  EXPECT_THROW(keys.wait(), pc::ShutdownRequested);
  EXPECT_THROW(clock.spend(pc::Work::pause_step, 10000), pc::ShutdownRequested);
}

TEST(PageTurns, BetweenRunsATurnTellsARemoteRunIsDue) {
  LinkedPage linked;
  // Has no session of its own: it is here only because the fake needs a keyboard.
  WebKeyboard keys;
  FakeBrowser browser(keys);
  linked.link();
  const PageTurns turns(&linked.session);
  // Nothing has been started yet, and the turn comes back with no page wait, which could have held
  // up the session.
  EXPECT_FALSE(turns.between_runs());
  EXPECT_EQ(browser.page_waits, 0);
  linked.session.received(remote::encode(remote::Start{1, 5'000'000, 30'000}), true);
  EXPECT_TRUE(turns.between_runs());
}

}  // namespace
}  // namespace zarn::machines::web
