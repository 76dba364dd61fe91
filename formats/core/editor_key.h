// A key from the toolkit's key window as a VST 2.4 host forwards it to the
// effect's editor, for the formats whose editors sit in a window of ours.
#pragma once

#include "abi/vst2.h"
#include "toolkit/cinput.h"

VstKeyCode vstKeyOf(const CKeyEvent& key);
