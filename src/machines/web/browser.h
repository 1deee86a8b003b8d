#pragma once

#include <cstdint>

// What the page's script (web_library.js) offers the web machine. Only the two waits may
// suspend the program: they unwind the program's stack to the browser (Asyncify) and resume it
// when the time is up or the page wakes it.
extern "C" {
// Milliseconds since the page started, as precise as the browser allows, less the time the page
// spent hidden: time does not pass for the game while nobody sees it.
double zarn_web_now_ms();
// Milliseconds since the page started, hidden or not: remote play's session clock runs on it.
double zarn_web_running_ms();
// How long the page has been hidden so far: how far zarn_web_now_ms is behind it, read at once.
double zarn_web_hidden_ms();
// Whether the page is hidden now, its clock standing still: 1 if so.
int zarn_web_page_hidden();
// Gives the browser its turn for up to `ms` milliseconds, at least one turn however small or
// late `ms` is; a key or a click wakes it early. A timed wait is never an endless one.
void zarn_web_sleep(double ms);
// Gives the browser its turn until a key or a click wakes the program.
void zarn_web_wait_for_page();
// Hands the page the machine that its key, click, resize and frame callbacks are for, the
// values of zarn_web_key_down that tell it to keep a key from the browser or to switch to full
// screen, the text grid over the picture, where the page's own controls find its cells, and how
// long after a match the touches that hammered in it answer nothing (as a pad's presses).
void zarn_web_attach(void* machine, int key_taken, int key_fullscreen_toggle, int grid_columns,
                     int grid_rows, double deaf_after_match_ms);
// Asks for one call of zarn_web_present at the next display refresh.
void zarn_web_request_frame();
// Shows `width` x `height` RGBA pixels on the page's canvas, their top left at (x, y).
void zarn_web_put_picture(const std::uint8_t* rgba, int x, int y, int width, int height);
// From `at_ms` on, the speaker sounds `hz`, or nothing for 0.
void zarn_web_speaker_change(double at_ms, double hz);
// Takes back the speaker changes from `from_ms` on that have not yet been heard.
void zarn_web_speaker_withdraw(double from_ms);
// Shows or hides the page's offer to play again.
void zarn_web_offer_replay(bool shown);
// The keys of the screen the program is entering, for the page's touch controls: what the
// screen waits for by its name (web_screen_keys.h), and `count` keys as Unicode code points.
void zarn_web_screen_keys(const char* entry, const std::uint32_t* keys, int count);

// The program's text rows that changed, for those who cannot see the picture: `cells` holds
// `columns` Unicode code points a row, every row, read only for the `count` rows listed in
// `changed_rows` (from 0).
void zarn_web_screen_text(const std::uint32_t* cells, int columns, const int* changed_rows,
                          int count);

// Remote play (web_library.js lists the details). One message to the other device: on the
// reliable ordered channel, or the unreliable unordered one.
void zarn_web_remote_send(const std::uint8_t* bytes, int length, int reliable);
// The link's state for the page's line (remote::LinkState), with the measured round trip.
void zarn_web_remote_status(int state, double round_trip_ms);
// The other device broke the rules: the page closes the link and writes `reason`, plain ASCII.
void zarn_web_remote_fault(const char* reason);
// For the page's log (window.zarnRemoteLog): remote::RemoteEvent `what`, its value and times.
void zarn_web_remote_event(int what, int value, double stamp_ms, double page_ms);
}
