#pragma once

namespace zarn::machines::remote {
class RemoteSession;
}

namespace zarn::machines::web {

// The page's turns as the waits of a run of this device take them. While the page plays with
// another device every turn is timed and serves the session (pings, the first run's start),
// and the run ends (pc::ShutdownRequested) once a remote run is to start; otherwise a turn is
// the page's plain one.
class PageTurns {
 public:
  PageTurns() = default;
  explicit PageTurns(remote::RemoteSession* session) : session_(session) {}

  // Up to `ms` of the page's turn; a key or a click ends it early.
  void sleep(double ms) const;
  // Until a key or a click (or the next timed turn, while linked).
  void wait_for_page() const;
  // A turn between two runs: never ends a run. True once a remote run is to start.
  bool between_runs() const;

 private:
  void serve() const;

  remote::RemoteSession* session_ = nullptr;
};

}  // namespace zarn::machines::web
