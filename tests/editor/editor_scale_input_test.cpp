// The fader at every scale answers the same gestures with the same values as
// at 1x: each gesture is played at 1x and again at a scale, with the pointer
// on a physical pixel inside the 1x pixel it stands for (first or last of its
// span in turn), and the host must see the same edits in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/editor_drag_request.h"
#include "framework/editor_scale_request.h"
#include "tests/support/headless_editor.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

constexpr int kLeft = 1, kShift = 8, kControl = 16;

// A user at a scale: logical positions go to the screen's physical pixels.
class User {
public:
    User(HeadlessEditor& shown, double factor) : editor(shown), scale(factor) {}

    // A physical pixel of the logical one: its span's first or last pixel,
    // in turn, so that both ends are tried.
    int physical(int logical) {
        const int first = scaledLength(logical, scale);
        const int last = scaledLength(logical + 1, scale) - 1;
        end = !end;
        return end ? last : first;
    }
    AmbivellHeadlessPointer at(int x, int y, int buttons) { return {physical(x), physical(y), buttons}; }

    void press(int x, int y, int buttons, std::initializer_list<AmbivellHeadlessPointer> logicalDrag = {}) {
        const AmbivellHeadlessPointer where = at(x, y, buttons);
        editor.mouse(kHeadlessMouseDown, where.x, where.y, buttons);
        AmbivellHeadlessParent& p = editor.parent();
        for (const AmbivellHeadlessPointer& step : logicalDrag)
            p.pointers[p.pointerCount++] = at(step.x, step.y, step.buttons);
        editor.idle();
    }
    void event(int type, int x, int y, int buttons) {
        const AmbivellHeadlessPointer where = at(x, y, buttons);
        editor.mouse(type, where.x, where.y, buttons);
        editor.idle();
    }
    void key(int virtualKey, int modifiers = 0) { editor.keyDown(virtualKey, modifiers); }

private:
    HeadlessEditor& editor;
    double scale;
    bool end = false;
};

struct Gesture {
    const char* name;
    bool byEvents;
    std::function<void(User&)> play;
};

const Gesture kGestures[] = {
    {"DragUpPastTheTop", false,
     [](User& u) {
         u.press(180, 200, kLeft, {{180, 150, kLeft}, {181, 120, kLeft}, {180, 91, kLeft}, {180, 60, kLeft}});
     }},
    {"DragDownPastTheBottom", false,
     [](User& u) {
         u.press(174, 100, kLeft, {{187, 150, kLeft}, {180, 212, kLeft}, {180, 214, kLeft}, {-3, 400, kLeft}});
     }},
    {"PressOnTheHandlesRow", false, [](User& u) { u.press(180, 177, kLeft); }},
    {"PressOnEveryRowNearTheEnds", false,
     [](User& u) {
         for (int row : {85, 89, 90, 91, 92, 150, 151, 152, 211, 212, 213, 214, 220}) u.press(180, row, kLeft);
     }},
    {"PressOnTheFadersEdgeColumns", false,
     [](User& u) {
         u.press(172, 150, kLeft);  // beside it
         u.press(173, 140, kLeft);
         u.press(187, 130, kLeft);
         u.press(188, 120, kLeft);  // beside it
     }},
    {"ShiftFineDrag", false,
     [](User& u) {
         u.press(180, 151, kLeft, {{180, 140, kLeft | kShift}, {180, 90, kLeft | kShift}, {180, 30, kLeft | kShift}});
         u.press(180, 90, kLeft | kShift, {{180, 200, kLeft | kShift}, {180, 200, kLeft}});
     }},
    {"ControlClickAndControlShiftDrag", false,
     [](User& u) {
         u.press(180, 120, kLeft | kControl);
         u.press(180, 90, kLeft | kControl | kShift, {{180, 60, kLeft | kShift}});
     }},
    {"ArrowKeysAfterADrag", false,
     [](User& u) {
         u.press(180, 151, kLeft);
         for (int key : {VKEY_UP, VKEY_UP, VKEY_DOWN, VKEY_LEFT, VKEY_RIGHT}) u.key(key);
         u.key(VKEY_UP, MODIFIER_SHIFT);
         u.key(VKEY_DOWN, MODIFIER_SHIFT);
         u.press(50, 50, kLeft);  // the panel takes the focus away
         u.key(VKEY_UP);
     }},
    {"DragByEvents", true,
     [](User& u) {
         u.event(kHeadlessMouseDown, 180, 200, kLeft);
         u.event(kHeadlessMouseMove, 180, 150, kLeft);
         u.event(kHeadlessMouseMove, 180, 120, kLeft | kShift);
         u.event(kHeadlessMouseMove, 180, 90, kLeft);
         u.event(kHeadlessMouseUp, 180, 90, 0);
         u.key(VKEY_DOWN);
     }},
};

struct Played {
    std::vector<EditCall> edits;
    float value;
};

Played play(const Gesture& gesture, double scale) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    if (gesture.byEvents) plugin->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents);
    if (scale != 1.0)
        plugin->dispatch(effVendorSpecific, kEditorScaleVendor, kEditorScaleRequest, nullptr,
                         static_cast<float>(scale));
    HeadlessEditor editor(*plugin);
    editor.openShown();
    host.calls.clear();
    User user(editor, scale);
    gesture.play(user);
    return Played{editCalls(host), plugin->getParameter(0)};
}

class EditorScaleInput : public ::testing::TestWithParam<Gesture> {};

TEST_P(EditorScaleInput, GivesTheSameEditsAtEveryScaleAsAt1x) {
    const Gesture& gesture = GetParam();
    const Played reference = play(gesture, 1.0);
    ASSERT_FALSE(reference.edits.empty());
    for (double scale : {1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0, 4.0}) {
        const Played scaled = play(gesture, scale);
        EXPECT_EQ(scaled.edits, reference.edits) << "at " << scale;
        EXPECT_EQ(scaled.value, reference.value) << "at " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Fader, EditorScaleInput, ::testing::ValuesIn(kGestures),
                         [](const ::testing::TestParamInfo<Gesture>& param) { return std::string(param.param.name); });

}  // namespace
