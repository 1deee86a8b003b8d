#pragma once

#include <cstdio>

#include "desktop/command_line.h"

namespace zarn::desktop {

// Writes a reply to the command line and gives the status to end with: the reply's, or 1 with
// one line on `error` where `output` cannot take it (a closed pipe, a full disk), so that a
// help nobody got does not pass for one shown.
int give_reply(const Reply& reply, std::FILE* output, std::FILE* error);

}  // namespace zarn::desktop
