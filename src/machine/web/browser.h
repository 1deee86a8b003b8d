#pragma once

#include <cstdint>

// What the page's script (web_library.js) offers the web machine. Only zarn_web_sleep may
// suspend the program: it unwinds the program's stack to the browser (Asyncify) and resumes it
// when the time is up or the page wakes it.
extern "C" {
// Milliseconds since the page started, as precise as the browser allows.
double zarn_web_now_ms();
// Gives the browser its turn for up to `ms` milliseconds (a negative value: until woken); a
// key, a click or a resize wakes it early.
void zarn_web_sleep(double ms);
// Hands the page the machine that its key, click, resize and frame callbacks are for.
void zarn_web_attach(void* machine);
// Asks for one call of zarn_web_present at the next display refresh.
void zarn_web_request_frame();
// Shows `width` x `height` RGBA pixels on the page's canvas, their top left at (x, y).
void zarn_web_put_picture(const std::uint8_t* rgba, int x, int y, int width, int height);
// From `at_ms` on, the speaker sounds kTimerInputHz / divisor Hz, or nothing for divisor 0.
void zarn_web_speaker_change(double at_ms, int divisor);
// Takes back the speaker changes from `from_ms` on that have not yet been heard.
void zarn_web_speaker_withdraw(double from_ms);
// Shows or hides the page's offer to play again.
void zarn_web_offer_replay(bool shown);
}
