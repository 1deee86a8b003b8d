// The least an SDL program does to show something: start SDL's video, open a window of the
// game's default size, present its surface once, and wait to be closed. The game's start-up is
// measured beside it: what SDL and the display server cost, whatever the program.
// With ZARN_TRACE=PATH it writes the lines the game's trace starts with (start, sdl, window,
// present) on the same clock.
#include <SDL.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main() {
  const std::int64_t start = now_ns();
  // The surface in plain memory, as the game draws: without this SDL makes its surface through
  // OpenGL, and makes the window a second time for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const std::int64_t sdl = now_ns();
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
  if (window == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const std::int64_t made = now_ns();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface != nullptr) SDL_UpdateWindowSurface(window);
  const std::int64_t presented = now_ns();
  if (const char* path = std::getenv("ZARN_TRACE"); path != nullptr && *path != '\0') {
    if (std::FILE* trace = std::fopen(path, "w"); trace != nullptr) {
      std::fprintf(trace, "start %" PRId64 "\nsdl %" PRId64 " 0\nwindow %" PRId64 "\n", start, sdl,
                   made);
      std::fprintf(trace, "present %" PRId64 " %" PRId64 "\n", made, presented);
      std::fclose(trace);
    }
  }
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
