// How a format adapter chooses the way the editor's controls are dragged.
//
// A VST 2.4 host gets the drag as a loop inside the press, which keeps the
// host served through its idle callback (audioMasterIdle) until the button is
// let go; that is the default, and no VST 2.4 host sends this request. Hosts
// of the other formats drive the editor from their own loop and have no such
// callback: their adapters ask for drags by events instead, once the effect
// exists and before or after opening the editor (the choice holds from the
// next press on, for every later window):
//
//     effect->dispatcher(effect, effVendorSpecific, kEditorDragRequest,
//                        kEditorDragsByEvents, nullptr, 0.0f);
//
// which answers 1 when the editor takes the choice (0 from an effect without
// a toolkit editor). Then a press on a control begins its edit and captures
// the pointer; each motion the window receives, taken at the next
// effEditIdle, moves the control and automates; the release ends the edit.
// No call waits for the user. kEditorDragsByPolling goes back to the loop.
#pragma once

#include "abi/vst2.h"

constexpr VstInt32 kEditorDragRequest = vstFourCC('A', 'm', 'D', 'g');

enum EditorDragMode : VstIntPtr {
    kEditorDragsByPolling = 0,
    kEditorDragsByEvents = 1,
};
