#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "machines/keys/pad_keys.h"
#include "machines/picture/picture_scaler.h"
#include "machines/remote/remote_session.h"
#include "machines/web/browser_session_page.h"
#include "machines/web/web_key_translation.h"
#include "machines/web/web_machine.h"
#include "machines/web/web_screen_text.h"
#include "pc/video_memory.h"

namespace zarn::machines::web {

// The page around the runs of the program: its canvas, its keys and clicks, the offer to play
// again once a run has ended, and the game with another device while the page is linked to
// one: then the runs start from player 1's device on both, and the offer is player 1's. It outlives
// every run; the page's script reaches it through the zarn_web_* entry points (web_main.cpp).
class WebPage {
 public:
  using ProgramMain = std::function<int(pc::Machine&)>;

  WebPage();
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // Runs the program, then offers another run, for as long as the page is open.
  [[noreturn]] void play(const ProgramMain& program);

  // What became of a key-down: the browser acts on the keys the page does not take.
  enum class KeyOutcome { not_taken = 0, taken = 1, fullscreen_toggle = 2 };

  // From the page's script, between two turns of the program. Alt-Enter switches the page to and
  // from fullscreen by the desktop's rule, and reaches neither the run nor the offer to replay;
  // a key the PC keyboard delivers goes to the run, or takes the offer.
  // A held key's repeat types nothing in a remote run.
  KeyOutcome key_down(const WebKeyDown& down, bool repeat);
  void pointer_down();
  // A pad came, known by what the page can tell of it across a replug: its player (0 or 1), or
  // -1 for a pad more than the players.
  int pad_connected(const char* identity);
  void pad_disconnected(int player);
  // A press of a pad's button (keys::PadButton's number): whether it typed anything, or took
  // the offer to play again.
  bool pad_pressed(int player, int button);
  // The data channels to another device: open (this device's seat), a message, closed.
  void remote_linked(int seat);
  void remote_received(std::span<const std::uint8_t> bytes, bool reliable);
  void remote_unlinked();
  void resize(int width, int height);
  void present();

 private:
  void run_once(const ProgramMain& program);
  void take_frame();
  // A key for the run: the remote run's lockstep, or this device's own run.
  void type(pc::KeyEvent event, bool repeat);
  // The offer to play again, until it is taken or a remote run is to start.
  void offer_replay();

  BrowserSessionPage session_page_;
  remote::RemoteSession session_{session_page_};
  WebMachine* machine_ = nullptr;  // the run in progress, if any
  bool replay_wanted_ = false;
  keys::PadPlayers pad_players_;  // kept across runs, as the pads stay plugged in
  // The canvas rows of frame_ that the canvas does not show yet: all of them after a resize.
  pc::CanvasRows changed_ = pc::kAllCanvasRows;
  pc::Frame frame_;             // the last frame taken, kept on screen after the run ends
  ScreenTextRows screen_text_;  // the text rows of frame_ as the page has them
  picture::PictureScaler scaler_;
  std::vector<std::uint32_t> pixels_;  // the piece of a strip being sent
};

}  // namespace zarn::machines::web
