#pragma once

#include <cstdint>

namespace zarn::pc {

// The PC keyboard's extended key codes: the scan code of the key, or of its twin on the keypad,
// with a code of its own for each Shift, Ctrl and Alt form the keyboard tells apart.
namespace pc_key {
inline constexpr std::uint8_t kCtrl2 = 3, kShiftTab = 15;
// Alt with a letter: the PC scan codes of the three letter rows.
inline constexpr std::uint8_t kAltQ = 16, kAltP = 25, kAltA = 30, kAltL = 38, kAltZ = 44,
                              kAltM = 50;
inline constexpr std::uint8_t kF1 = 59, kF5 = 63, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104, kAltF10 = 113;
inline constexpr std::uint8_t kCtrlPrtSc = 114, kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
                              kCtrlPgDn = 118, kCtrlHome = 119;
// Alt with 1 to 9, 0, "-" and "=".
inline constexpr std::uint8_t kAlt1 = 120, kAltEquals = 131;
inline constexpr std::uint8_t kCtrlPgUp = 132, kF11 = 133, kF12 = 134, kShiftF11 = 135,
                              kShiftF12 = 136, kCtrlF11 = 137, kCtrlF12 = 138, kAltF11 = 139,
                              kAltF12 = 140;
}  // namespace pc_key

// The extended codes the keyboard delivers, as runs of consecutive codes; the key reader takes
// these and passes over any other, and the front ends' key table gives no other.
struct ExtendedCodeRun {
  std::uint8_t first;
  std::uint8_t last;
};
inline constexpr ExtendedCodeRun kRecognisedExtendedCodes[] = {
    {pc_key::kCtrl2, pc_key::kCtrl2},
    {pc_key::kShiftTab, pc_key::kShiftTab},
    // Alt with a letter: the three letter rows.
    {pc_key::kAltQ, pc_key::kAltP},
    {pc_key::kAltA, pc_key::kAltL},
    {pc_key::kAltZ, pc_key::kAltM},
    {pc_key::kF1, pc_key::kF10},
    // The cursor and editing keys; the keypad's centre key, minus and plus are not among them.
    {pc_key::kHome, pc_key::kPgUp},
    {pc_key::kLeft, pc_key::kLeft},
    {pc_key::kRight, pc_key::kRight},
    {pc_key::kEnd, pc_key::kDel},
    // F1 to F10 with Shift, Ctrl and Alt, Ctrl with PrtSc and the cursor keys, Alt with the digit
    // row, Ctrl-PgUp, and F11, F12 in all four forms.
    {pc_key::kShiftF1, pc_key::kAltF12},
};

constexpr bool is_recognised_extended(std::uint8_t code) {
  for (const auto& run : kRecognisedExtendedCodes) {
    if (code >= run.first && code <= run.last) return true;
  }
  return false;
}

}  // namespace zarn::pc
