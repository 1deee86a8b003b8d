// The pads through SDL's own event path: virtual joysticks, which SDL maps as game controllers,
// plugged in and out and pressed, their events polled from SDL's queue as the machine does.
#include "machines/sdl/game_pads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pc/control_codes.h"
#include "pc/screen_keys.h"

namespace zarn::machines::sdl {
namespace {

using Entry = pc::ScreenKeys::Entry;

// The screens of a game as the program hints them.
constexpr pc::ScreenKeys kMenu{Entry::keys, "12"};
constexpr pc::ScreenKeys kOptions{Entry::keys, "AC"};
constexpr pc::ScreenKeys kDisplayNumber{Entry::number, "12"};
constexpr pc::ScreenKeys kName{Entry::line, ""};
constexpr pc::ScreenKeys kPlayers{Entry::match, " 0"};
constexpr pc::ScreenKeys kReplay{Entry::keys, "on"};

constexpr Uint16 kModelA = 0x0a0a;
constexpr Uint16 kModelB = 0x0b0b;
constexpr Uint16 kModelC = 0x0c0c;
// SDL keeps a mapping by model: a pad made otherwise is a model of its own.
constexpr Uint16 kModelNoButtons = 0x0d0d;
constexpr Uint16 kModelHat = 0x0e0e;

// A pad of the game's kind: every button and axis of SDL's game controllers.
SDL_VirtualJoystickDesc pad_of(Uint16 model) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.vendor_id = 0x1209;
  desc.product_id = model;
  desc.name = "test pad";
  return desc;
}

class GamePadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }

  void TearDown() override {
    pads_.close();
    for (auto& [id, joystick] : held_) SDL_JoystickClose(joystick);
    for (const SDL_JoystickID id : attached_) detach(id);
    SDL_Quit();
  }

  void start() {
    ASSERT_TRUE(pads_.start()) << SDL_GetError();
    pump();
  }

  // A pad of `model` plugged in: its instance, through which the test presses its buttons.
  SDL_JoystickID plug(Uint16 model) { return plug(pad_of(model)); }

  SDL_JoystickID plug(const SDL_VirtualJoystickDesc& desc) {
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_EQ(SDL_IsGameController(index), SDL_TRUE);
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    EXPECT_NE(joystick, nullptr) << SDL_GetError();
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    held_[id] = joystick;
    attached_.push_back(id);
    pump();
    return id;
  }

  // A pad made as `desc`, which SDL maps by `mapping` ("a:b0,dpup:h0.1") in place of its own.
  SDL_JoystickID plug_mapped(const SDL_VirtualJoystickDesc& desc, const std::string& mapping) {
    // The model's GUID, as SDL makes it for the pad.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    std::array<char, 33> guid{};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid.data(),
                              static_cast<int>(guid.size()));
    SDL_JoystickDetachVirtual(index);
    pump();
    const std::string line = std::string(guid.data()) + ",test pad," + mapping;
    EXPECT_GE(SDL_GameControllerAddMapping(line.c_str()), 0) << SDL_GetError();
    return plug(desc);
  }

  void unplug(SDL_JoystickID id) {
    SDL_JoystickClose(held_[id]);
    held_.erase(id);
    detach(id);
    std::erase(attached_, id);
    pump();
  }

  static void detach(SDL_JoystickID id) {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
  }

  void set(SDL_JoystickID id, SDL_GameControllerButton button, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(held_[id], button, down ? 1 : 0), 0) << SDL_GetError();
  }

  // A press and its release, seen by SDL one after the other.
  void tap(SDL_JoystickID id, SDL_GameControllerButton button) {
    set(id, button, true);
    pump();
    set(id, button, false);
    pump();
  }

  void pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) pads_.handle(event);
  }

  void enter(const pc::ScreenKeys& keys) { pads_.screen_entered(keys); }

  // What the pads typed, Enter as a carriage return.
  std::string typed_;
  double now_ms_ = 0;
  GamePads pads_{[this](pc::KeyEvent event, Uint32 /*timestamp_ms*/) {
                   typed_ += static_cast<char>(event.code);
                 },
                 [this] { return now_ms_; }};
  std::map<SDL_JoystickID, SDL_Joystick*> held_;
  std::vector<SDL_JoystickID> attached_;
};

TEST_F(GamePadsTest, PadsPluggedBeforeAndAfterTheStartAreTheTwoPlayers) {
  const SDL_JoystickID first = plug(kModelA);
  start();
  const SDL_JoystickID second = plug(kModelB);
  EXPECT_EQ(pads_.player_of(first), 0);
  EXPECT_EQ(pads_.player_of(second), 1);
}

TEST_F(GamePadsTest, TwoPadsPlayAWholeGame) {
  start();
  const SDL_JoystickID one = plug(kModelA);
  const SDL_JoystickID two = plug(kModelB);
  enter(kMenu);
  tap(one, SDL_CONTROLLER_BUTTON_B);  // options
  enter(kOptions);
  tap(two, SDL_CONTROLLER_BUTTON_A);  // colours
  enter(kDisplayNumber);
  tap(one, SDL_CONTROLLER_BUTTON_B);  // the second scheme, confirmed
  enter(kMenu);
  tap(one, SDL_CONTROLLER_BUTTON_A);  // play
  enter(kName);
  tap(one, SDL_CONTROLLER_BUTTON_START);  // the default name
  enter(kName);
  tap(two, SDL_CONTROLLER_BUTTON_A);
  enter(kPlayers);
  const SDL_GameControllerButton taps[] = {SDL_CONTROLLER_BUTTON_A,
                                           SDL_CONTROLLER_BUTTON_B,
                                           SDL_CONTROLLER_BUTTON_X,
                                           SDL_CONTROLLER_BUTTON_Y,
                                           SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                           SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
  std::string expected_match;
  for (int i = 0; i < 50; ++i) {
    tap(one, taps[i % 6]);
    expected_match += ' ';
    if (i % 5 == 0) {
      tap(two, taps[i % 6]);
      expected_match += '0';
    }
  }
  enter(kReplay);
  now_ms_ += keys::PadKeys::kDeafAfterMatchMs;
  tap(one, SDL_CONTROLLER_BUTTON_A);  // play again
  EXPECT_EQ(typed_, "2A2\r1\r\r" + expected_match + "o");
}

TEST_F(GamePadsTest, BothPlayersPressingAtOnceLoseNoTapAndAHeldButtonDoesNotRepeat) {
  start();
  const SDL_JoystickID one = plug(kModelA);
  const SDL_JoystickID two = plug(kModelB);
  enter(kPlayers);
  set(one, SDL_CONTROLLER_BUTTON_A, true);
  set(two, SDL_CONTROLLER_BUTTON_X, true);
  set(two, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pump();
  for (int i = 0; i < 5; ++i) pump();  // still held
  // Pressed in one look at the pads: SDL says in which order.
  std::string at_once = typed_;
  std::sort(at_once.begin(), at_once.end());
  EXPECT_EQ(at_once, " 00");
  set(one, SDL_CONTROLLER_BUTTON_A, false);
  pump();
  set(one, SDL_CONTROLLER_BUTTON_A, true);
  pump();
  EXPECT_EQ(typed_.substr(3), " ");
}

TEST_F(GamePadsTest, APadPluggedInAgainKeepsItsPlayer) {
  start();
  const SDL_JoystickID one = plug(kModelA);
  const SDL_JoystickID two = plug(kModelB);
  enter(kPlayers);
  unplug(one);
  unplug(two);
  // Back in the other order, with new instances: each its own player still.
  const SDL_JoystickID two_again = plug(kModelB);
  const SDL_JoystickID one_again = plug(kModelA);
  EXPECT_EQ(pads_.player_of(two_again), 1);
  EXPECT_EQ(pads_.player_of(one_again), 0);
  tap(two_again, SDL_CONTROLLER_BUTTON_A);
  tap(one_again, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(typed_, "0 ");
}

TEST_F(GamePadsTest, AThirdPadIsIgnored) {
  start();
  const SDL_JoystickID one = plug(kModelA);
  plug(kModelB);
  const SDL_JoystickID third = plug(kModelC);
  EXPECT_EQ(pads_.player_of(third), std::nullopt);
  enter(kPlayers);
  tap(third, SDL_CONTROLLER_BUTTON_A);
  tap(third, SDL_CONTROLLER_BUTTON_START);
  enter(kMenu);
  tap(third, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(typed_, "");
  // A seat freed by a pad gone is taken by the next pad plugged in, not by one ignored before.
  unplug(one);
  tap(third, SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(typed_, "");
}

TEST_F(GamePadsTest, APadWithNothingToPressTakesNoPlayersPlace) {
  SDL_VirtualJoystickDesc sticks_only = pad_of(kModelNoButtons);
  sticks_only.nbuttons = 0;
  const SDL_JoystickID before = plug(sticks_only);
  start();
  const SDL_JoystickID after = plug(sticks_only);
  const SDL_JoystickID one = plug(kModelA);
  const SDL_JoystickID two = plug(kModelB);
  EXPECT_EQ(pads_.player_of(before), std::nullopt);
  EXPECT_EQ(pads_.player_of(after), std::nullopt);
  EXPECT_EQ(pads_.player_of(one), 0);
  EXPECT_EQ(pads_.player_of(two), 1);
}

TEST_F(GamePadsTest, APadPlaysByWhatItHasNotByWhatItsMappingNames) {
  start();
  SDL_VirtualJoystickDesc hat_only = pad_of(kModelHat);
  hat_only.nbuttons = 0;
  hat_only.nhats = 1;
  // Buttons and a hat the pad does not have: nothing to press.
  SDL_VirtualJoystickDesc nothing = pad_of(kModelNoButtons);
  nothing.nbuttons = 0;
  const SDL_JoystickID pressless = plug_mapped(nothing, "a:b0,start:b1,dpup:h0.1");
  const SDL_JoystickID hat = plug_mapped(hat_only, "dpup:h0.1,dpright:h0.2,dpdown:h0.4");
  EXPECT_EQ(pads_.player_of(pressless), std::nullopt);
  EXPECT_EQ(pads_.player_of(hat), 0);
}

TEST_F(GamePadsTest, HammeringOnAfterTheWinDoesNotAnswerTheReplayQuestion) {
  start();
  const SDL_JoystickID one = plug(kModelA);
  enter(kPlayers);
  set(one, SDL_CONTROLLER_BUTTON_A, true);
  pump();
  enter(kReplay);
  // Held over the change of screen, then hammered on: nothing.
  set(one, SDL_CONTROLLER_BUTTON_A, false);
  pump();
  for (const double at_ms : {1.0, 300.0, keys::PadKeys::kDeafAfterMatchMs - 1}) {
    now_ms_ = at_ms;
    tap(one, SDL_CONTROLLER_BUTTON_B);
    tap(one, SDL_CONTROLLER_BUTTON_A);
  }
  EXPECT_EQ(typed_, " ");
  now_ms_ = keys::PadKeys::kDeafAfterMatchMs;
  tap(one, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(typed_, " n");
}

}  // namespace
}  // namespace zarn::machines::sdl
