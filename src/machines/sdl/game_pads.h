#pragma once

#include <SDL.h>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "machines/keys/pad_keys.h"
#include "pc/key_event.h"
#include "pc/screen_keys.h"

namespace zarn::machines::sdl {

// The players' pads, through SDL's game controllers: each press of a button becomes the keys
// it stands for on the screen in front of the players (keys::PadKeys), handed to `type` as a
// keystroke would be. The subsystem starts only when asked (after the first frame, so that the
// start-up does not wait for the devices), and then every pad comes and goes by SDL's events,
// already plugged ones included. The first two pads that have a button the game reads are the
// players'. Main thread, but for screen_entered.
class GamePads {
 public:
  using Type = std::function<void(pc::KeyEvent event, Uint32 timestamp_ms)>;
  // Milliseconds on a steady clock: when a screen was entered and a button pressed.
  using Now = std::function<double()>;

  explicit GamePads(
      Type type, Now now = [] { return static_cast<double>(SDL_GetTicks64()); });
  GamePads(const GamePads&) = delete;
  GamePads& operator=(const GamePads&) = delete;
  ~GamePads();

  // Starts SDL's game controller subsystem; false if it cannot (the game plays by keys). Its
  // variables that SDL would wait on or read whole are left out first (posix/pad_variables.h).
  bool start();
  // Closes the pads and the subsystem, before SDL quits.
  void close();
  // Any thread: the program entered a screen that takes `keys`.
  void screen_entered(const pc::ScreenKeys& keys);
  // A pad's event: a pad plugged in or out, a button pressed. Whether it was one.
  bool handle(const SDL_Event& event);

  // The player (0 or 1) of the pad with SDL's instance `id`, if it plays.
  std::optional<int> player_of(SDL_JoystickID id) const;
  // The devices of the pads that play, for a wait to wake on their input.
  std::vector<const char*> device_paths() const;

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    int player = 0;
  };

  void added(int device_index);
  void removed(SDL_JoystickID id);
  void pressed(SDL_JoystickID id, Uint8 button, Uint32 timestamp_ms);

  Type type_;
  Now now_;
  bool started_ = false;
  keys::PadPlayers players_;
  std::map<SDL_JoystickID, Pad> pads_;
  // The program thread tells the screen, the main thread reads it.
  mutable std::mutex screen_lock_;
  keys::PadKeys pad_keys_;
};

// A pad's button as the shared mapping knows it, or none for one it does not use.
std::optional<keys::PadButton> pad_button(SDL_GameControllerButton button);

}  // namespace zarn::machines::sdl
