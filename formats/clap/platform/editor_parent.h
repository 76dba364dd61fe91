// The window system the editor embeds in, as CLAP names it, and the host's
// window in it as the editor takes its parent (editor_parent_<system>.cpp).
#pragma once

#include "abi/clap.h"

extern const char* const kOurWindowApi;

// Null when the host named no window.
void* parentWindowOf(const clap_window& window);
