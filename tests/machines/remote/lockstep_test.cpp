/*
 * Drives Lockstep as one player's device while the test plays the other by hand. Local keys enter
 * through type_local, remote ones through receive with a watermark, the time up to which the other
 * side has promised its keys. Settling to a horizon judges keys by the hint in force at their
 * stamps and collects the local ones to send; take then hands each key out at its stamp plus
 * kDelayUs. Hints therefore have to be in place before the keys they cover are settled. An empty
 * result from receive or settle means no fault.
 */
#include "machines/remote/lockstep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/remote/remote_screens.h"

namespace zarn::machines::remote {
namespace {

using pc::KeyEvent;
using pc::ScreenKeys;

using namespace testing::remote_play;

// Player 1's device with a hint from the start, that hears player 2 promise `watermark_us`.
struct Player1Device {
  // Members are initialized before this body runs, so the hint reaches a finished Lockstep
  // although it is declared further down.
  explicit Player1Device(const ScreenKeys& keys) { lockstep.hint(kStartUs, keys); }
  Lockstep lockstep{Seat::player1, kStartUs, kDelayUs};
  std::vector<StampedKey> sent;

  std::optional<std::string_view> settle(std::int64_t horizon_us) {
    return lockstep.settle(horizon_us, sent);
  }
  // Every key taken, each with the v it was taken at, when the program polls every `step_us`.
  std::vector<std::pair<std::int64_t, KeyEvent>> taken_until(std::int64_t end_us,
                                                             std::int64_t step_us) {
    std::vector<std::pair<std::int64_t, KeyEvent>> taken;
    // The inner loop empties all that is due at one v before time moves on, so keys released
    // together keep their order. A key is recorded at the first poll that reaches its release;
    // with steps of 500 us and releases on whole thousands, that is the exact time.
    for (std::int64_t v = kStartUs; v <= end_us; v += step_us) {
      while (const auto key = lockstep.take(v)) taken.emplace_back(v, *key);
    }
    return taken;
  }
};

TEST(Lockstep, KeysEnterAtStampPlusDelayPlayerOneFirstOnTies) {
  Player1Device device(kMatch);
  // Player 2's taps at 1000 and 2000 us into the run, player 1's at 2000 and 3000.
  const StampedKey remote[] = {{kStartUs + 1000, kZero}, {kStartUs + 2000, kZero}};
  ASSERT_EQ(device.lockstep.receive(remote, kStartUs + 5000), std::nullopt);
  device.lockstep.type_local(kSpace, kStartUs + 3000);
  // The clock reads 2000 after a key at 3000, so this stamp is raised to 3000 and local stamps
  // never run backwards.
  device.lockstep.type_local(kSpace, kStartUs + 2000);
  ASSERT_EQ(device.settle(kStartUs + 4000), std::nullopt);
  const auto taken = device.taken_until(kStartUs + kDelayUs + 5000, 500);
  // The second local stamp rose to the first's: the clock read back.
  const std::vector<std::pair<std::int64_t, KeyEvent>> expected = {
      {kStartUs + kDelayUs + 1000, kZero},
      {kStartUs + kDelayUs + 2000, kZero},
      {kStartUs + kDelayUs + 3000, kSpace},
      {kStartUs + kDelayUs + 3000, kSpace},
  };
  EXPECT_EQ(taken, expected);
}

TEST(Lockstep, SameStampBothSeatsPlayerOneFirst) {
  // Both devices must hand the keys out in the same order, though each sees the other's key as the
  // remote one. The test therefore runs once from either seat.
  for (const Seat local : {Seat::player1, Seat::player2}) {
    Lockstep lockstep(local, kStartUs, kDelayUs);
    lockstep.hint(kStartUs, kMatch);
    const KeyEvent local_tap = local == Seat::player1 ? kSpace : kZero;
    const StampedKey remote[] = {{kStartUs + 700, local == Seat::player1 ? kZero : kSpace}};
    lockstep.type_local(local_tap, kStartUs + 700);
    ASSERT_EQ(lockstep.receive(remote, kStartUs + 700), std::nullopt);
    std::vector<StampedKey> sent;
    ASSERT_EQ(lockstep.settle(kStartUs + 700, sent), std::nullopt);
    // One microsecond before the release at 700 plus the delay, nothing comes out yet.
    EXPECT_EQ(lockstep.take(kStartUs + kDelayUs + 699), std::nullopt);
    EXPECT_EQ(lockstep.take(kStartUs + kDelayUs + 700), kSpace);
    EXPECT_EQ(lockstep.take(kStartUs + kDelayUs + 700), kZero);
  }
}

TEST(Lockstep, LocalStampsNeverBelowWhatWasPromised) {
  Lockstep lockstep(Seat::player1, kStartUs, kDelayUs);
  EXPECT_EQ(lockstep.type_local(kSpace, kStartUs - 500), kStartUs);  // before the run's start
  EXPECT_EQ(lockstep.promise(kStartUs + 9000), kStartUs);            // a held key caps the promise
  std::vector<StampedKey> sent;
  // Settling the held key lifts its cap, so the next promise can rise to 9000.
  ASSERT_EQ(lockstep.settle(kStartUs, sent), std::nullopt);
  EXPECT_EQ(lockstep.promise(kStartUs + 9000), kStartUs + 9000);
  // The clock says 8000, but 9000 is already promised. Keeping 8000 would give the other device a
  // key stamped before the watermark it was told.
  EXPECT_EQ(lockstep.type_local(kSpace, kStartUs + 8000), kStartUs + 9000);
  EXPECT_EQ(lockstep.lowest_local_stamp(kStartUs + 100), kStartUs + 9000);
}

TEST(Lockstep, RunsOnlyWhereEveryKeyIsKnownAndSettled) {
  Lockstep lockstep(Seat::player2, kStartUs, kDelayUs);
  lockstep.hint(kStartUs, kMatch);
  // Nothing has been heard yet, so a remote key stamped at the very start is still possible. It
  // would be released at the start plus the delay, and the run has to stop one microsecond before
  // that.
  EXPECT_EQ(lockstep.limit_us(), kStartUs + kDelayUs - 1);
  // A receive without keys still moves the watermark. A key stamped exactly 50'000 may yet follow,
  // so the limit is again one short of its release.
  ASSERT_EQ(lockstep.receive({}, kStartUs + 50'000), std::nullopt);
  EXPECT_TRUE(lockstep.may_run_to(kStartUs + 50'000 + kDelayUs - 1));
  EXPECT_FALSE(lockstep.may_run_to(kStartUs + 50'000 + kDelayUs));
  // A key held caps the run at its release, until it is settled.
  lockstep.type_local(kZero, kStartUs + 10'000);
  EXPECT_EQ(lockstep.limit_us(), kStartUs + 10'000 + kDelayUs - 1);
  std::vector<StampedKey> sent;
  // The horizon is inclusive: 9999 leaves the key at 10'000 held, and 10'000 settles it.
  ASSERT_EQ(lockstep.settle(kStartUs + 9999, sent), std::nullopt);
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(lockstep.settle(kStartUs + 10'000, sent), std::nullopt);
  ASSERT_EQ(sent.size(), 1u);
  // With the local key settled, the remote watermark is the nearer bound again. The key itself is
  // still to be released, at 10'000 plus the delay.
  EXPECT_EQ(lockstep.limit_us(), kStartUs + 50'000 + kDelayUs - 1);
  EXPECT_EQ(lockstep.next_release_us(), kStartUs + 10'000 + kDelayUs);
}

TEST(Lockstep, HintInForceAtTheStampDecides) {
  // The menu takes player 1's keys; from 5 ms on the match takes both players' taps.
  Lockstep lockstep(Seat::player1, kStartUs, kDelayUs);
  lockstep.hint(kStartUs, kMenu);
  lockstep.hint(kStartUs + 5000, kMatch);
  EXPECT_EQ(lockstep.hint_at(kStartUs + 4999), kMenu);
  EXPECT_EQ(lockstep.hint_at(kStartUs + 5000), kMatch);
  // Before the first hint a default ScreenKeys applies.
  EXPECT_EQ(lockstep.hint_at(kStartUs - 1), ScreenKeys{});
  const StampedKey in_match[] = {{kStartUs + 5000, kZero}};
  ASSERT_EQ(lockstep.receive(in_match, kStartUs + 6000), std::nullopt);
  std::vector<StampedKey> sent;
  EXPECT_EQ(lockstep.settle(kStartUs + 6000, sent), std::nullopt);

  // The same remote key one microsecond earlier falls under the menu, which is player 1's. It
  // passes receive, which does not judge it by the hint, and settle reports the fault.
  Lockstep early(Seat::player1, kStartUs, kDelayUs);
  early.hint(kStartUs, kMenu);
  early.hint(kStartUs + 5000, kMatch);
  const StampedKey in_menu[] = {{kStartUs + 4999, kZero}};
  ASSERT_EQ(early.receive(in_menu, kStartUs + 6000), std::nullopt);
  EXPECT_EQ(early.settle(kStartUs + 6000, sent), "a key its player may not type");
}

TEST(Lockstep, LocalKeysOfTheWrongPlayerAreDroppedAndTapsTypeTheSeatsKey) {
  Lockstep lockstep(Seat::player2, kStartUs, kDelayUs);
  lockstep.hint(kStartUs, kMenu);
  lockstep.hint(kStartUs + 1000, kMatch);
  lockstep.type_local(KeyEvent::character('1'), kStartUs + 10);  // player 1's menu
  lockstep.type_local(kSpace, kStartUs + 2000);                  // a tap: player 2's key
  std::vector<StampedKey> sent;
  // A local key its player may not type is dropped without a fault, unlike a remote one.
  ASSERT_EQ(lockstep.settle(kStartUs + 3000, sent), std::nullopt);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (StampedKey{kStartUs + 2000, kZero}));
  EXPECT_EQ(lockstep.sent_keys(), sent);
  EXPECT_EQ(lockstep.take(kStartUs + 2000 + kDelayUs), kZero);
  // Long after both stamps nothing more comes out, so the menu key was dropped and not just held
  // back.
  EXPECT_EQ(lockstep.take(kStartUs + 1'000'000), std::nullopt);
}

TEST(Lockstep, AMatchTakesFiftyTapsASeat) {
  struct Case {
    Seat typed_by;
    bool fault_expected;
  };
  // The same surplus tap is dropped when typed here but is a fault when it comes from the other
  // device, which should have dropped it itself.
  for (const Case c : {Case{Seat::player1, false}, Case{Seat::player2, true}}) {
    Lockstep lockstep(Seat::player1, kStartUs, kDelayUs);
    lockstep.hint(kStartUs, kMatch);
    std::vector<StampedKey> sent;
    std::optional<std::string_view> fault;
    // Runs one tap past the limit: with 50 allowed, the 51st is stamped 50'000 us into the run,
    // well before the next match at 100'000.
    for (int i = 0; i <= MatchTaps::kMostTaps; ++i) {
      const std::int64_t stamp = kStartUs + 1000 * i;
      if (c.typed_by == Seat::player1) {
        lockstep.type_local(kSpace, stamp);
      } else {
        const StampedKey tap[] = {{stamp, kZero}};
        ASSERT_EQ(lockstep.receive(tap, stamp), std::nullopt);
      }
      fault = lockstep.settle(stamp, sent);
      // Keeps the fault for the check below, as another settle would overwrite it.
      if (fault) break;
    }
    EXPECT_EQ(fault.has_value(), c.fault_expected);
    if (!c.fault_expected) {
      EXPECT_EQ(sent.size(), static_cast<std::size_t>(MatchTaps::kMostTaps));
    }
    // The next match counts afresh.
    lockstep.hint(kStartUs + 100'000, kMatch);
    lockstep.type_local(kSpace, kStartUs + 100'000);
    // Cleared so that the size below counts the new match's tap alone.
    sent.clear();
    if (!c.fault_expected) {
      ASSERT_EQ(lockstep.settle(kStartUs + 100'000, sent), std::nullopt);
      EXPECT_EQ(sent.size(), 1u);
    }
  }
}

TEST(Lockstep, RemoteKeysOutOfLineAreFaults) {
  struct Case {
    std::string name;
    std::vector<StampedKey> keys;
    std::int64_t watermark_us;
    std::string reason;
  };
  // Each case breaks one rule only, given the watermark of 2000 set first. Stamps 3000 and 2500
  // both lie between the old watermark and the new one at 4000, so just their order is wrong.
  const std::vector<Case> cases = {
      {"back-dated",
       {{kStartUs + 100, kZero}},
       kStartUs + 200,
       "back-dated key: stamped before its watermark"},
      {"out of order",
       {{kStartUs + 3000, kZero}, {kStartUs + 2500, kZero}},
       kStartUs + 4000,
       "keys out of order"},
      {"after its watermark",
       {{kStartUs + 6000, kZero}},
       kStartUs + 5000,
       "a key stamped after its watermark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lockstep lockstep(Seat::player1, kStartUs, kDelayUs);
    lockstep.hint(kStartUs, kMatch);
    // Without this earlier promise the key at 100 would not be back-dated.
    ASSERT_EQ(lockstep.receive({}, kStartUs + 2000), std::nullopt);
    EXPECT_EQ(lockstep.receive(c.keys, c.watermark_us), c.reason);
  }
}

TEST(Lockstep, AKeyWaitSettlesUpToTheFirstRelease) {
  Lockstep lockstep(Seat::player1, kStartUs, kDelayUs);
  lockstep.hint(kStartUs, kMenu);
  ASSERT_EQ(lockstep.receive({}, kStartUs + 100'000), std::nullopt);
  // Nothing due: the hint holds up to what this device may still type, plus the delay.
  EXPECT_EQ(lockstep.quiet_until_us(kStartUs + 40'000), kStartUs + 40'000 + kDelayUs - 1);
  lockstep.type_local(KeyEvent::character('1'), kStartUs + 40'000);
  std::vector<StampedKey> sent;
  // The horizon is 40'000 plus the delay less one, which lies past the key's stamp, so the key is
  // settled and sent.
  ASSERT_EQ(lockstep.settle(lockstep.quiet_until_us(kStartUs + 40'000), sent), std::nullopt);
  ASSERT_EQ(sent.size(), 1u);
  // The key's release may change the hint: nothing after it is settled before the program got
  // there.
  EXPECT_EQ(lockstep.quiet_until_us(kStartUs + 90'000), kStartUs + 40'000 + kDelayUs - 1);
  // Discarding up to the release time includes the key due exactly then, which leaves nothing to
  // release.
  lockstep.discard(kStartUs + 40'000 + kDelayUs);
  EXPECT_EQ(lockstep.next_release_us(), std::nullopt);
}

}  // namespace
}  // namespace zarn::machines::remote
