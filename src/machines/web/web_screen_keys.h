#pragma once

#include "pc/screen_keys.h"

namespace zarn::machines::web {

// The name the page's script knows a kind of screen by: "none", "keys", "any_key", "line",
// "number" or "match".
const char* entry_name(pc::ScreenKeys::Entry entry);

// Hands the page the keys of the screen the program is entering (zarn_web_screen_keys), the
// keys as Unicode code points.
void hand_screen_keys_to_page(const pc::ScreenKeys& keys);

}  // namespace zarn::machines::web
