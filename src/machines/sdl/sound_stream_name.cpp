#include "machines/sdl/sound_stream_name.h"

#include <SDL.h>

#include <cstdlib>

namespace zarn::machines::sdl {

void name_sound_stream() {
  // SDL names the client and the stream for every sound server it speaks to.
  SDL_SetHintWithPriority(SDL_HINT_APP_NAME, "THE ZARN", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, "THE ZARN", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "PC speaker", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "Game", SDL_HINT_DEFAULT);
  // The icon and the role SDL does not pass to PulseAudio: its client library takes them from
  // the environment, set before the machine starts a thread.
  // NOLINTBEGIN(concurrency-mt-unsafe)
  setenv("PULSE_PROP_application.icon_name", "zarn", 0);
  setenv("PULSE_PROP_media.role", "game", 0);
  // NOLINTEND(concurrency-mt-unsafe)
}

}  // namespace zarn::machines::sdl
