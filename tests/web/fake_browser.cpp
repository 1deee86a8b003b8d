/*
 * Stands in for the browser under the web machine: the C entry points at the end pass each call to
 * the one FakeBrowser alive, which records it or moves its clock. Time passes only through
 * read_clock, sleep and wait_for_page. The two waits share key_wakes_before, which delivers the
 * planned key if it is due in time. A test therefore builds the fake before it runs anything that
 * calls these functions, and reads the records afterwards.
 */
#include "fake_browser.h"

#include <algorithm>
#include <stdexcept>

#include "machines/web/browser.h"

namespace zarn::machines::web {

namespace {

FakeBrowser* fake_in_use = nullptr;

// Throws rather than follow a null pointer, so a test that forgot its fake fails with a clear
// message.
FakeBrowser& fake() {
  if (fake_in_use == nullptr) throw std::logic_error("the web machine ran with no fake browser");
  return *fake_in_use;
}

}  // namespace

// Keeps a reference to the keyboard, which has to outlive the fake. A second fake would take over
// the pointer, and the end of either clears it, so only one may live at a time.
FakeBrowser::FakeBrowser(WebKeyboard& keys) : keys_(keys) {
  fake_in_use = this;
}

FakeBrowser::~FakeBrowser() {
  fake_in_use = nullptr;
}

// Gives the time before the step: from 1000 with a step of 0.05 the readings are 1000, then
// 1000.05.
double FakeBrowser::read_clock() {
  const double reading = now_ms;
  now_ms += read_step_ms;
  return reading;
}

// Delivers the key if it falls due by until_ms, that instant included. The max keeps the clock
// from going back for a key whose time has passed, and the reset makes the key come once.
bool FakeBrowser::key_wakes_before(double until_ms) {
  if (!key_at_ms || *key_at_ms > until_ms) return false;
  now_ms = std::max(now_ms, *key_at_ms);
  key_at_ms.reset();
  keys_.push(pc::KeyEvent::character(' '));
  return true;
}

void FakeBrowser::sleep(double ms) {
  sleeps_ms.push_back(ms);
  // A sleep of zero or less still lasts turn_ms, so a loop that keeps asking for a time past moves
  // on.
  const double until = now_ms + (ms > 0 ? ms : turn_ms);
  if (!key_wakes_before(until)) now_ms = until;
}

void FakeBrowser::wait_for_page() {
  ++page_waits;
  // Nothing else would ever wake the program: the test ends here rather than hang.
  if (!key_wakes_before(now_ms + 60'000)) throw std::runtime_error("waited for a key forever");
}

}  // namespace zarn::machines::web

extern "C" {

// Shares its clock with zarn_web_running_ms: a call to either moves both on by read_step_ms.
double zarn_web_now_ms() {
  return zarn::machines::web::fake().read_clock();
}

// Never hidden: its clock runs on.
double zarn_web_running_ms() {
  return zarn::machines::web::fake().read_clock();
}

double zarn_web_hidden_ms() {
  return 0;
}

int zarn_web_page_hidden() {
  return 0;
}

void zarn_web_sleep(double ms) {
  zarn::machines::web::fake().sleep(ms);
}

void zarn_web_wait_for_page() {
  zarn::machines::web::fake().wait_for_page();
}

void zarn_web_speaker_change(double at_ms, double hz) {
  zarn::machines::web::fake().speaker_changes.emplace_back(at_ms, hz);
}

void zarn_web_speaker_withdraw(double from_ms) {
  zarn::machines::web::fake().speaker_withdrawals_ms.push_back(from_ms);
}

void zarn_web_screen_keys(const char* entry, const std::uint32_t* keys, int count) {
  std::u32string code_points;
  for (int i = 0; i < count; ++i) code_points += static_cast<char32_t>(keys[i]);
  zarn::machines::web::fake().screen_keys.push_back({entry, code_points});
}

void zarn_web_screen_text(const std::uint32_t* cells, int columns, const int* changed_rows,
                          int count) {
  zarn::machines::web::FakeBrowser::ScreenTextCall call;
  for (int i = 0; i < count; ++i) {
    const int row = changed_rows[i];
    call.rows.push_back(row);
    // The cells lie row after row: with 40 columns, row 2 starts at cell 80.
    const std::uint32_t* first = cells + static_cast<std::ptrdiff_t>(row) * columns;
    call.texts.emplace_back(first, first + columns);
  }
  zarn::machines::web::fake().screen_texts.push_back(std::move(call));
}

void zarn_web_remote_send(const std::uint8_t* bytes, int length, int reliable) {
  zarn::machines::web::fake().remote_sent.emplace_back(
      std::vector<std::uint8_t>(bytes, bytes + length), reliable != 0);
}

void zarn_web_remote_status(int state, double round_trip_ms) {
  zarn::machines::web::fake().remote_states.emplace_back(state, round_trip_ms);
}

void zarn_web_remote_fault(const char* reason) {
  zarn::machines::web::fake().remote_faults.emplace_back(reason);
}

void zarn_web_remote_event(int what, int value, double stamp_ms, double page_ms) {
  zarn::machines::web::fake().remote_events.push_back({what, value, stamp_ms, page_ms});
}

}  // extern "C"
