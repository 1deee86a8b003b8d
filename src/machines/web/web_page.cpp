#include "machines/web/web_page.h"

#include <algorithm>
#include <memory>

#include "machines/web/browser.h"
#include "machines/web/web_screen_keys.h"
#include "pc/canvas.h"

namespace zarn::machines::web {

namespace {

// 0xAARRGGBB as the scaler writes it to the R, G, B, A bytes a canvas takes.
constexpr std::uint32_t rgba_bytes(std::uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// The most pixels sent to the canvas at once: a megabyte.
constexpr int kPiecePixels = 1 << 18;

}  // namespace

WebPage::WebPage() {
  zarn_web_attach(this, static_cast<int>(KeyOutcome::taken),
                  static_cast<int>(KeyOutcome::fullscreen_toggle), pc::kTextColumns, pc::kTextRows,
                  keys::PadKeys::kDeafAfterMatchMs);
}

void WebPage::play(const ProgramMain& program) {
  for (;;) {
    run_once(program);
    // A run that ended for a remote one: that starts at once.
    if (!session_.start_due()) offer_replay();
  }
}

void WebPage::offer_replay() {
  const PageTurns turns(&session_);
  hand_screen_keys_to_page({});  // no run, no keys: a key or a touch anywhere plays again
  replay_wanted_ = false;
  zarn_web_offer_replay(true);
  for (;;) {
    if (replay_wanted_) {
      if (!session_.remote()) break;
      // Player 1's device answers for both; on player 2's the offer waits for that answer.
      session_.request_run();
      replay_wanted_ = false;
    }
    if (turns.between_runs()) break;
  }
  zarn_web_offer_replay(false);
}

void WebPage::run_once(const ProgramMain& program) {
  std::unique_ptr<WebMachine> machine;
  const auto start = session_.start_due();
  if (start) {
    machine = std::make_unique<WebMachine>(session_.begin_run(*start), session_);
  } else {
    machine = std::make_unique<WebMachine>(PageTurns(&session_));
  }
  machine->video().set_change_listener([] { zarn_web_request_frame(); });
  machine_ = machine.get();
  zarn_web_request_frame();
  program(*machine);
  take_frame();
  machine_ = nullptr;
  machine.reset();
  if (start) session_.end_run();
}

void WebPage::type(pc::KeyEvent event, bool repeat) {
  if (!session_.type_local(event, repeat)) machine_->type(event);
}

void WebPage::remote_linked(int seat) {
  session_.linked(seat == 0 ? remote::Seat::player1 : remote::Seat::player2);
}

void WebPage::remote_received(std::span<const std::uint8_t> bytes, bool reliable) {
  session_.received(bytes, reliable);
}

void WebPage::remote_unlinked() {
  session_.unlinked();
}

WebPage::KeyOutcome WebPage::key_down(const WebKeyDown& down, bool repeat) {
  const keys::KeyMeaning meaning = keys::meaning_of(web_key_press(down));
  if (meaning.kind == keys::KeyMeaning::Kind::fullscreen_toggle) {
    return KeyOutcome::fullscreen_toggle;
  }
  // A key the PC keyboard does not deliver (Shift alone, Caps Lock) neither reaches the run nor
  // starts a new one.
  const auto event = meaning.event;
  if (!event) return KeyOutcome::not_taken;
  if (machine_ == nullptr) {
    replay_wanted_ = true;
  } else {
    type(*event, repeat);
  }
  return KeyOutcome::taken;
}

void WebPage::pointer_down() {
  if (machine_ == nullptr) replay_wanted_ = true;
}

int WebPage::pad_connected(const char* identity) {
  return pad_players_.connect(identity).value_or(-1);
}

void WebPage::pad_disconnected(int player) {
  pad_players_.disconnect(player);
}

bool WebPage::pad_pressed(int player, int button) {
  if (!pad_players_.connected(player) || button < 0 || button >= keys::kPadButtonCount) {
    return false;
  }
  const auto pad_button = static_cast<keys::PadButton>(button);
  if (machine_ == nullptr) {
    // Between runs any key plays again; Start or the south button is what a pad offers.
    if (pad_button != keys::PadButton::start && pad_button != keys::PadButton::south) return false;
    replay_wanted_ = true;
    return true;
  }
  const keys::PadKeystrokes strokes =
      machine_->pad_keys().press(player, pad_button, zarn_web_now_ms());
  bool typed = false;
  for (std::size_t i = 0; i < strokes.count; ++i) {
    const keys::KeyMeaning meaning = keys::meaning_of(strokes.presses[i]);
    if (!meaning.event) continue;
    type(*meaning.event, false);
    typed = true;
  }
  return typed;
}

void WebPage::resize(int width, int height) {
  scaler_.set_output_size(width, height);
  changed_ = pc::kAllCanvasRows;
  zarn_web_request_frame();
}

void WebPage::take_frame() {
  pc::CanvasRows rows;
  if (machine_ == nullptr || !machine_->video().take_if_changed(frame_, &rows)) return;
  if (rows.count == 0) return;
  if (changed_.count == 0) {
    changed_ = rows;
  } else {
    // Takes between two presents add up: the canvas has seen none of them.
    const int first = std::min(changed_.first, rows.first);
    const int end = std::max(changed_.first + changed_.count, rows.first + rows.count);
    changed_ = {first, end - first};
  }
}

void WebPage::present() {
  take_frame();
  screen_text_.hand_changes_to_page(frame_.text);
  const picture::PictureRect output{0, 0, scaler_.output_width(), scaler_.output_height()};
  if (output.width <= 0 || output.height <= 0 || changed_.count == 0) return;
  // A tap changes a few canvas rows: scaling and sending only the strip that shows them is what
  // keeps a match cheap. The canvas keeps the rest.
  picture::PictureRect strip = output;
  // All rows changed is also what a change of colours or mode reports: the border follows it.
  if (changed_ == pc::kAllCanvasRows) {
    scaler_.take_frame(frame_, output);
  } else {
    scaler_.retake_rows(frame_, changed_);
    strip = scaler_.strip_showing(changed_);
  }
  changed_ = {};
  if (strip.height <= 0) return;
  // In pieces of a bounded size: the program's memory, which never shrinks, stays the same
  // whatever the size of the canvas.
  const int piece_rows = std::max(1, kPiecePixels / std::max(1, strip.width));
  for (int y = strip.y; y < strip.y + strip.height; y += piece_rows) {
    const int rows = std::min(piece_rows, strip.y + strip.height - y);
    pixels_.resize(static_cast<std::size_t>(strip.width) * static_cast<std::size_t>(rows));
    scaler_.draw_rows(y, rows, pixels_.data(), strip.width);
    for (std::uint32_t& pixel : pixels_) pixel = rgba_bytes(pixel);
    zarn_web_put_picture(reinterpret_cast<const std::uint8_t*>(pixels_.data()), strip.x, y,
                         strip.width, rows);
  }
}

}  // namespace zarn::machines::web

// The page's script calls these between the program's turns (web_library.js).
using zarn::machines::web::WebKeyDown;
using zarn::machines::web::WebPage;

extern "C" {

int zarn_web_key_down(void* page, const char* code, const char* key, bool shift, bool ctrl,
                      bool alt, bool num_lock, bool alt_graph, bool repeat) {
  namespace bit = zarn::machines::web::web_modifier;
  const std::uint32_t modifiers = (shift ? bit::kShift : 0) | (ctrl ? bit::kCtrl : 0) |
                                  (alt ? bit::kAlt : 0) | (num_lock ? bit::kNumLock : 0) |
                                  (alt_graph ? bit::kAltGraph : 0);
  return static_cast<int>(
      static_cast<WebPage*>(page)->key_down(WebKeyDown{code, key, modifiers}, repeat));
}

void zarn_web_pointer_down(void* page) {
  static_cast<WebPage*>(page)->pointer_down();
}

int zarn_web_pad_connected(void* page, const char* identity) {
  return static_cast<WebPage*>(page)->pad_connected(identity);
}

void zarn_web_pad_disconnected(void* page, int player) {
  static_cast<WebPage*>(page)->pad_disconnected(player);
}

int zarn_web_pad_pressed(void* page, int player, int button) {
  return static_cast<WebPage*>(page)->pad_pressed(player, button) ? 1 : 0;
}

void zarn_web_remote_linked(void* page, int seat) {
  static_cast<WebPage*>(page)->remote_linked(seat);
}

void zarn_web_remote_received(void* page, const std::uint8_t* bytes, int length, int reliable) {
  static_cast<WebPage*>(page)->remote_received(
      std::span(bytes, static_cast<std::size_t>(std::max(length, 0))), reliable != 0);
}

void zarn_web_remote_unlinked(void* page) {
  static_cast<WebPage*>(page)->remote_unlinked();
}

void zarn_web_resize(void* page, int width, int height) {
  static_cast<WebPage*>(page)->resize(width, height);
}

void zarn_web_present(void* page) {
  static_cast<WebPage*>(page)->present();
}

}  // extern "C"
