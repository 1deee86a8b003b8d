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

}  // namespace zarn::pc
