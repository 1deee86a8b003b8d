#include "machines/sdl/game_pads.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "machines/posix/pad_variables.h"

namespace zarn::machines::sdl {

namespace {

// What survives a pad's replug: its serial number where the driver knows one, else its GUID,
// which names its bus, maker, model and version. SDL's instance number is new at every plug,
// and a device's path may change; two pads of one model without serials look alike, and the
// first back takes the first player they had.
std::string identity_of(SDL_GameController* controller) {
  const char* serial = SDL_GameControllerGetSerial(controller);
  if (serial != nullptr && *serial != '\0') return std::string("serial:") + serial;
  std::array<char, 33> guid{};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(controller)),
                            guid.data(), static_cast<int>(guid.size()));
  return std::string("guid:") + guid.data();
}

// SDL opens the paths of its pads' variables and waits there, and reads the mappings' file
// whole: a variable naming what cannot be opened at once, or too large a file, is left out, with
// one line saying so.
void leave_out_bad_pad_variables() {
  const posix::PadVariablesChecked checked = posix::check_pad_variables(
      {.joystick_devices = SDL_GetHint(SDL_HINT_JOYSTICK_DEVICE),
       .mappings_file = SDL_GetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE)});
  for (const std::string& line : checked.lines) std::fprintf(stderr, "%s\n", line.c_str());
  // Over the environment, which SDL reads through its hints; an empty value is none to SDL.
  if (!checked.keep_joystick_devices) {
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_DEVICE, "", SDL_HINT_OVERRIDE);
  }
  if (!checked.keep_mappings_file) {
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
  }
}

// Whether the pad has something to press that the game reads: one of the game's buttons bound
// to a button, a hat or an axis the device has. A mapping may name what the device lacks, and a
// device of sticks alone (a virtual pad made without buttons, a motion sensor) has none.
bool can_press(SDL_GameController* controller) {
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    const auto button = static_cast<SDL_GameControllerButton>(b);
    if (!pad_button(button)) continue;
    const SDL_GameControllerButtonBind bind =
        SDL_GameControllerGetBindForButton(controller, button);
    switch (bind.bindType) {
      case SDL_CONTROLLER_BINDTYPE_BUTTON:
        if (bind.value.button < SDL_JoystickNumButtons(joystick)) return true;
        break;
      case SDL_CONTROLLER_BINDTYPE_HAT:
        if (bind.value.hat.hat < SDL_JoystickNumHats(joystick)) return true;
        break;
      case SDL_CONTROLLER_BINDTYPE_AXIS:
        if (bind.value.axis < SDL_JoystickNumAxes(joystick)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

std::optional<keys::PadButton> pad_button(SDL_GameControllerButton button) {
  using B = keys::PadButton;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return B::south;
    case SDL_CONTROLLER_BUTTON_B:
      return B::east;
    case SDL_CONTROLLER_BUTTON_X:
      return B::west;
    case SDL_CONTROLLER_BUTTON_Y:
      return B::north;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return B::left_shoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return B::right_shoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return B::back;
    case SDL_CONTROLLER_BUTTON_START:
      return B::start;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return B::guide;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return B::left_stick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return B::right_stick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return B::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return B::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return B::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return B::dpad_right;
    default:
      return std::nullopt;
  }
}

GamePads::GamePads(Type type, Now now) : type_(std::move(type)), now_(std::move(now)) {}

GamePads::~GamePads() {
  close();
}

void GamePads::close() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

bool GamePads::start() {
  if (started_) return true;
  leave_out_bad_pad_variables();
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  return started_;
}

void GamePads::screen_entered(const pc::ScreenKeys& keys) {
  const std::lock_guard lock(screen_lock_);
  pad_keys_.screen_entered(keys, now_());
}

bool GamePads::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      added(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removed(event.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      pressed(event.cbutton.which, event.cbutton.button, event.cbutton.timestamp);
      return true;
    default:
      return false;
  }
}

void GamePads::added(int device_index) {
  if (pads_.contains(SDL_JoystickGetDeviceInstanceID(device_index))) return;
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) return;
  if (!can_press(controller)) {
    // Closed like a third pad, and the seat left to a pad that can press.
    SDL_GameControllerClose(controller);
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  const std::optional<int> player = players_.connect(identity_of(controller));
  if (!player) {
    // A third pad: closed, so that its input costs nothing.
    SDL_GameControllerClose(controller);
    return;
  }
  SDL_GameControllerSetPlayerIndex(controller, *player);
  pads_[id] = Pad{.controller = controller, .player = *player};
}

void GamePads::removed(SDL_JoystickID id) {
  const auto found = pads_.find(id);
  if (found == pads_.end()) return;
  players_.disconnect(found->second.player);
  SDL_GameControllerClose(found->second.controller);
  pads_.erase(found);
}

void GamePads::pressed(SDL_JoystickID id, Uint8 button, Uint32 timestamp_ms) {
  const auto found = pads_.find(id);
  if (found == pads_.end()) return;
  const auto mapped = pad_button(static_cast<SDL_GameControllerButton>(button));
  if (!mapped) return;
  keys::PadKeystrokes strokes;
  {
    const std::lock_guard lock(screen_lock_);
    strokes = pad_keys_.press(found->second.player, *mapped, now_());
  }
  for (std::size_t i = 0; i < strokes.count; ++i) {
    const keys::KeyMeaning meaning = keys::meaning_of(strokes.presses[i]);
    if (meaning.event) type_(*meaning.event, timestamp_ms);
  }
}

std::optional<int> GamePads::player_of(SDL_JoystickID id) const {
  const auto found = pads_.find(id);
  if (found == pads_.end()) return std::nullopt;
  return found->second.player;
}

std::vector<const char*> GamePads::device_paths() const {
  std::vector<const char*> paths;
  for (const auto& [id, pad] : pads_) {
    if (const char* path = SDL_GameControllerPath(pad.controller); path != nullptr) {
      paths.push_back(path);
    }
  }
  return paths;
}

}  // namespace zarn::machines::sdl
