// The fader under the mouse and the keys, checked against the parameter and
// the host's callbacks: begin edit, automation, end edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/editor_drag_request.h"
#include "tests/support/headless_editor.h"
#include "tests/support/recording_host.h"
#include "tests/support/test_plugin.h"

namespace {

// Button and modifier flags, one bit each, joined with |: a shifted left press is 1 | 8 = 9.
constexpr int kLeft = 1, kRight = 4, kShift = 8, kControl = 16, kAlt = 32;
constexpr int kFaderX = 180;

// One bracketed edit of parameter 0: begin, automation values, end.
void expectOneEdit(const RecordingHost& host, float last) {
    const std::vector<EditCall> calls = editCalls(host);
    // Three calls are the least an edit makes: begin, one automation, end. The check also keeps
    // calls.size() - 2 below in range; a failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
    for (const EditCall& c : calls) EXPECT_EQ(c.index, 0);
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
    EXPECT_FLOAT_EQ(calls[calls.size() - 2].value, last);
}

// The value a press or drag to that row sets. The pointer holds the handle 5 rows below its top,
// so the handle's travel of rows 85 to 208 becomes pointer rows 90 to 213. Row 151 gives 1 - 61 /
// 123, about 0.504; row 85 gives 1.04, cut to 1.
float rowValue(int row) {
    const float v = 1.0f - static_cast<float>(row - 90) / 123.0f;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

class EditorInput : public ::testing::Test {
protected:
    void SetUp() override {
        plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
        editor = std::make_unique<HeadlessEditor>(*plugin);
        editor->openShown();
        host.calls.clear();
    }

    RecordingHost host;
    std::unique_ptr<PluginInstance> plugin;
    std::unique_ptr<HeadlessEditor> editor;
};

struct MouseCase {
    const char* name;
    int x, y, buttons;
    std::vector<AmbivellHeadlessPointer> drag;
    float expected;  // parameter afterwards; the start is 0.25
    bool edits;      // whether the press is one bracketed edit
};

class EditorMouse : public EditorInput, public ::testing::WithParamInterface<MouseCase> {};
// A second suite over the same table; it needs an INSTANTIATE_TEST_SUITE_P of its own below, or
// none of its cases run.
class EditorMouseByEvents : public EditorMouse {};

TEST_P(EditorMouse, SetsTheParameterAndTellsTheHost) {
    const MouseCase& c = GetParam();
    AmbivellHeadlessParent& parent = editor->parent();
    // The states are queued before the click because the polling drag takes them while the press
    // is still being handled.
    for (const AmbivellHeadlessPointer& p : c.drag) parent.pointers[parent.pointerCount++] = p;
    editor->click(c.x, c.y, c.buttons);
    EXPECT_NEAR(plugin->getParameter(0), c.expected, 1e-6);
    if (c.edits)
        expectOneEdit(host, c.expected);
    else
        EXPECT_TRUE(editCalls(host).empty());
    EXPECT_EQ(parent.pointersTaken, parent.pointerCount) << "the drag polls until release";
}

// The same gestures as a host that drags by events sees them: the press,
// each pointer state as a move, and the release, each taken by an idle of
// its own. Each ends where the polling drag ends, reaches the host the same
// way, shows at every step what the editor shows for that value, and no idle
// waits: nothing polls the pointer, sleeps or asks the host for idle time.
TEST_P(EditorMouseByEvents, SetsTheParameterAndTellsTheHostWithoutWaiting) {
    const MouseCase& c = GetParam();
    // Switches the open editor over before the press, since the same press would otherwise start a
    // drag that polls.
    ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents), 1);
    RecordingHost referenceHost;
    auto reference = createPlugin(referenceHost);
    HeadlessEditor shown(*reference);
    shown.openShown();
    // Gives the reference the value reached so far and compares the two windows whole. The
    // reference never sees the mouse, so the dragged window must look like one whose value the
    // host set.
    const auto expectShownAsTheValue = [&](const char* step) {
        reference->setParameter(0, plugin->getParameter(0));
        shown.idle();
        EXPECT_TRUE(editor->shown() == shown.shown()) << step << " at " << plugin->getParameter(0);
    };
    editor->mouse(kHeadlessMouseDown, c.x, c.y, c.buttons);
    editor->idle();
    expectShownAsTheValue("press");
    long held = c.buttons;
    for (const AmbivellHeadlessPointer& p : c.drag) {
        editor->mouse(kHeadlessMouseMove, p.x, p.y, p.buttons);
        editor->idle();
        expectShownAsTheValue("move");
        held = p.buttons;
    }
    // The release takes the left bit out of the last state, 9 becoming 8 with Shift held. It is
    // sent from where the press was, not from the last move, so a release that set a value would
    // show: DragToTheTop would fall from 1 back to the value of row 200.
    editor->mouse(kHeadlessMouseUp, c.x, c.y, static_cast<int>(held & ~kLeft));
    editor->idle();
    EXPECT_NEAR(plugin->getParameter(0), c.expected, 1e-6);
    if (c.edits)
        expectOneEdit(host, c.expected);
    else
        EXPECT_TRUE(editCalls(host).empty());
    const AmbivellHeadlessParent& parent = editor->parent();
    // The polling drag takes pointer states, sleeps and asks for idle time, so a trace of any one
    // here means that loop still ran.
    EXPECT_EQ(parent.pointersTaken, 0);
    EXPECT_EQ(parent.sleptMilliseconds, 0u);
    for (const RecordingHost::Call& call : host.calls) EXPECT_NE(call.opcode, audioMasterIdle);
}

// With Shift the value goes a tenth of the way to the pointer's: from 0.25 towards row 90's value
// of 1 that is 0.25 + 0.075 = 0.325.
const float kShiftFrom25To90 = 0.25f + (1.0f - 0.25f) / 10.0f;
const float kMid = rowValue(151);

// ShiftMidDragFromThere starts its fine move at the value held when Shift came in: 0.504 + 0.496 /
// 10, about 0.554. ControlShiftDrag stays on one row and must stay at 0.325; a tenth taken again
// from each new value would give 0.3925. In DragPastTheFaderEnds the pointer leaves the fader
// sideways too and still steers it, first to 1, then to 0. Control with the left button alone
// resets to 0.75; Shift, Alt or the right button added makes it a drag.
const std::vector<MouseCase> kMouseCases = {
    MouseCase{"PressOnFirstRow", kFaderX, 85, kLeft, {}, 1.0f, true},
    MouseCase{"PressOnRow90", kFaderX, 90, kLeft, {}, 1.0f, true},
    MouseCase{"PressOnRow213", kFaderX, 213, kLeft, {}, 0.0f, true},
    MouseCase{"PressOnLastRow", 187, 220, kLeft, {}, 0.0f, true},
    MouseCase{"PressMidAwayFromHandle", 173, 151, kLeft, {}, kMid, true},
    MouseCase{"PressOnHandleRow", kFaderX, 177, kLeft, {}, rowValue(177), true},
    MouseCase{"DragToTheTop", kFaderX, 200, kLeft, {{kFaderX, 150, kLeft}, {kFaderX, 90, kLeft}}, 1.0f, true},
    MouseCase{"DragPastTheFaderEnds", kFaderX, 100, kLeft, {{300, -40, kLeft}, {-5, 400, kLeft}}, 0.0f, true},
    MouseCase{"ShiftPressMovesATenth", kFaderX, 90, kLeft | kShift, {}, kShiftFrom25To90, true},
    MouseCase{"ShiftMidDragFromThere",
              kFaderX,
              151,
              kLeft,
              {{kFaderX, 90, kLeft | kShift}},
              kMid + (1.0f - kMid) / 10.0f,
              true},
    MouseCase{"ShiftReleasedFollowsThePointer", kFaderX, 90, kLeft | kShift, {{kFaderX, 213, kLeft}}, 0.0f, true},
    MouseCase{"ControlClickResets", kFaderX, 120, kLeft | kControl, {}, 0.75f, true},
    MouseCase{"ControlShiftClickDragsFinely", kFaderX, 90, kLeft | kControl | kShift, {}, kShiftFrom25To90, true},
    MouseCase{"ControlShiftDrag",
              kFaderX,
              90,
              kLeft | kControl | kShift,
              {{kFaderX, 90, kLeft | kShift}},
              kShiftFrom25To90,
              true},
    MouseCase{"ControlAltIsNoReset", kFaderX, 90, kLeft | kControl | kAlt, {}, 1.0f, true},
    MouseCase{"RightButtonDoesNothing", kFaderX, 90, kRight, {}, 0.25f, false},
    MouseCase{"LeftWithRightIsNoReset", kFaderX, 90, kLeft | kRight | kControl, {}, 1.0f, true},
    MouseCase{"PressBesideTheFader", 172, 90, kLeft, {}, 0.25f, false},
    MouseCase{"PressOnTheReadOut", 180, 258, kLeft, {}, 0.25f, false},
};

std::string mouseCaseName(const ::testing::TestParamInfo<MouseCase>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Fader, EditorMouse, ::testing::ValuesIn(kMouseCases), mouseCaseName);
INSTANTIATE_TEST_SUITE_P(Fader, EditorMouseByEvents, ::testing::ValuesIn(kMouseCases), mouseCaseName);

TEST_F(EditorInput, ControlClickShowsWhatTheDefaultShowsAfterIdle) {
    editor->click(kFaderX, 120, kLeft | kControl);
    editor->idle();
    EXPECT_EQ(plugin->getParameter(0), 0.75f);

    RecordingHost otherHost;
    auto other = createPlugin(otherHost);
    other->setParameter(0, 0.75f);
    HeadlessEditor reference(*other);
    reference.openShown();
    EXPECT_TRUE(editor->shown() == reference.shown()) << "fader and read-out as for 0.75 set by the host";
}

TEST_F(EditorInput, DragToTheTopReportsEveryChangeAndRepeatsTheValueUntilRedrawn) {
    AmbivellHeadlessParent& parent = editor->parent();
    // One stop at row 150, then eight states at row 90. The value is 1 for all eight, but the
    // bounds below want it automated at least twice and fewer than seven times.
    const AmbivellHeadlessPointer path[] = {{kFaderX, 150, kLeft}, {kFaderX, 90, kLeft}, {kFaderX, 90, kLeft},
                                            {kFaderX, 90, kLeft},  {kFaderX, 90, kLeft}, {kFaderX, 90, kLeft},
                                            {kFaderX, 90, kLeft},  {kFaderX, 90, kLeft}, {kFaderX, 90, kLeft}};
    for (const AmbivellHeadlessPointer& p : path) parent.pointers[parent.pointerCount++] = p;
    editor->click(kFaderX, 200, kLeft);
    expectOneEdit(host, 1.0f);
    const std::vector<EditCall> calls = editCalls(host);
    int atTop = 0;
    for (const EditCall& c : calls)
        if (c.opcode == audioMasterAutomate && c.value == 1.0f) ++atTop;
    EXPECT_GE(atTop, 2) << "the same value again while the fader waits for its redraw";
    EXPECT_LT(atTop, 7) << "and no more once it is drawn";
    // Between rounds the host got idle time, and the loop slept instead of spinning.
    int idles = 0;
    for (const RecordingHost::Call& c : host.calls)
        if (c.opcode == audioMasterIdle) ++idles;
    EXPECT_GE(idles, 9);
    EXPECT_GT(parent.sleptMilliseconds, 0u);
    editor->idle();
    EXPECT_EQ(plugin->text(effGetParamDisplay), "0.000000");
}

struct KeyCase {
    const char* name;
    int key, modifiers;
    float expected;  // from 0.75 after a Control-click gave the fader the focus
};

class EditorKeys : public EditorInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditorKeys, StepTheFocusedFaderInsideOneEdit) {
    const KeyCase& c = GetParam();
    // The Control-click gives the fader the focus and a known 0.75; its own edit is then cleared
    // so that just the key's remains.
    editor->click(kFaderX, 120, kLeft | kControl);
    host.calls.clear();
    EXPECT_EQ(editor->keyDown(c.key, c.modifiers), 1);
    EXPECT_NEAR(plugin->getParameter(0), c.expected, 1e-6);
    expectOneEdit(host, plugin->getParameter(0));
}

// A plain arrow steps by 0.1 and one with Shift by 0.01, up and right adding, down and left taking
// away; Control changes nothing.
INSTANTIATE_TEST_SUITE_P(Fader, EditorKeys,
                         ::testing::Values(KeyCase{"Up", VKEY_UP, 0, 0.85f}, KeyCase{"Right", VKEY_RIGHT, 0, 0.85f},
                                           KeyCase{"Down", VKEY_DOWN, 0, 0.65f}, KeyCase{"Left", VKEY_LEFT, 0, 0.65f},
                                           KeyCase{"ShiftUp", VKEY_UP, MODIFIER_SHIFT, 0.76f},
                                           KeyCase{"ShiftLeft", VKEY_LEFT, MODIFIER_SHIFT, 0.74f},
                                           KeyCase{"ControlUpIsAFullStep", VKEY_UP, MODIFIER_CONTROL, 0.85f}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

TEST_F(EditorInput, KeysWithoutFocusAreLeftToTheHost) {
    EXPECT_EQ(editor->keyDown(VKEY_UP), 0) << "nothing has the focus after open";
    editor->click(kFaderX, 150, kLeft);
    editor->click(50, 50, kLeft);  // a press on the panel takes the focus away
    const float before = plugin->getParameter(0);
    host.calls.clear();
    EXPECT_EQ(editor->keyDown(VKEY_DOWN), 0);
    editor->click(kFaderX, 150, kRight);  // so does a press that is no drag
    EXPECT_EQ(editor->keyDown(VKEY_DOWN), 0);
    EXPECT_EQ(plugin->getParameter(0), before);
    EXPECT_TRUE(editCalls(host).empty());
}

TEST_F(EditorInput, FocusedFaderTakesArrowsOnlyAndStopsAtItsEnds) {
    editor->click(kFaderX, 90, kLeft);  // a drag to 1 gives the focus
    host.calls.clear();
    EXPECT_EQ(editor->keyDown(VKEY_SPACE), 0);
    // At the top end the key still counts as taken, so 1 comes back although no edit is made.
    EXPECT_EQ(editor->keyDown(VKEY_UP), 1);
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    EXPECT_TRUE(editCalls(host).empty()) << "a step that changes nothing is no edit";
    // Twelve steps of 0.1 are two more than the way from 1 to 0 needs, so the last ones must stop
    // at exactly 0.
    for (int i = 0; i < 12; ++i) editor->keyDown(VKEY_DOWN);
    EXPECT_EQ(plugin->getParameter(0), 0.0f);
}

TEST_F(EditorInput, ClosedEditorIgnoresKeysAndIdle) {
    editor->click(kFaderX, 90, kLeft);
    editor->close();
    host.calls.clear();
    EXPECT_EQ(editor->keyDown(VKEY_DOWN), 0);
    editor->idle();
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    EXPECT_TRUE(host.calls.empty());
}

// Drags by events: what can happen between the press and the release.
class EditorDragByEvents : public EditorInput {
protected:
    void SetUp() override {
        // The base set-up must come first, as it creates the plug-in that takes the request.
        EditorInput::SetUp();
        ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents), 1);
    }
    // One event with an idle of its own, at a fixed column; call mouse() directly to put several
    // events into one idle.
    void step(int type, int y, int buttons) {
        editor->mouse(type, kFaderX, y, buttons);
        editor->idle();
    }
    bool ended() const {
        const std::vector<EditCall> calls = editCalls(host);
        return !calls.empty() && calls.back().opcode == audioMasterEndEdit;
    }
};

TEST(EditorDragRequest, IsAnsweredOnlyForTheModesItKnows) {
    RecordingHost host;
    auto plugin = createPlugin(host);
    struct Case {
        VstInt32 index;
        VstIntPtr value;
        VstIntPtr answer;
    };
    // Answered with 1 only when the index is the request and the value one of the two modes;
    // either one wrong gives 0. No window is open here, so the request does not depend on one.
    const Case cases[] = {
        {kEditorDragRequest, kEditorDragsByEvents, 1},
        {kEditorDragRequest, kEditorDragsByPolling, 1},
        {kEditorDragRequest, 2, 0},
        {kEditorDragRequest, -1, 0},
        {0, kEditorDragsByEvents, 0},
        {vstFourCC('A', 'm', 'D', 'h'), kEditorDragsByEvents, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plugin->dispatch(effVendorSpecific, c.index, c.value), c.answer) << c.index << " " << c.value;
}

TEST_F(EditorDragByEvents, EachIdleTakesTheMovesSinceTheLastAndTheReleaseEndsTheEdit) {
    step(kHeadlessMouseDown, 200, kLeft);
    EXPECT_EQ(plugin->getParameter(0), rowValue(200));
    step(kHeadlessMouseMove, 150, kLeft);
    EXPECT_EQ(plugin->getParameter(0), rowValue(150));
    // Several moves in one idle: each one automates.
    editor->mouse(kHeadlessMouseMove, kFaderX, 120, kLeft);
    editor->mouse(kHeadlessMouseMove, kFaderX, 100, kLeft);
    editor->idle();
    EXPECT_FALSE(ended());
    // Other buttons meanwhile are no press and no release.
    step(kHeadlessMouseDown, 213, kLeft | kRight);
    // The left button is still in the state after this release, so the drag goes on, and row 213
    // must not set 0.
    step(kHeadlessMouseUp, 213, kLeft);
    EXPECT_EQ(plugin->getParameter(0), rowValue(100));
    EXPECT_FALSE(ended());
    // Row 40 would give 1 if the release set a value; row 100's 1 - 10 / 123, about 0.919, has to
    // stay.
    step(kHeadlessMouseUp, 40, 0);
    EXPECT_EQ(plugin->getParameter(0), rowValue(100)) << "the release moves nothing";
    const std::vector<EditCall> calls = editCalls(host);
    std::vector<float> values;
    for (const EditCall& c : calls)
        if (c.opcode == audioMasterAutomate) values.push_back(c.value);
    // Both moves queued for one idle appear in order, which shows they were not merged into the
    // newest, and row 213 is absent.
    EXPECT_EQ(values, (std::vector<float>{rowValue(200), rowValue(150), rowValue(120), rowValue(100)}));
    expectOneEdit(host, rowValue(100));
    // Moves after the release change nothing.
    host.calls.clear();
    step(kHeadlessMouseMove, 213, kLeft);
    EXPECT_TRUE(editCalls(host).empty());
}

TEST_F(EditorDragByEvents, AMoveWithTheButtonUpEndsADragWhoseReleaseWentAstray) {
    step(kHeadlessMouseDown, 200, kLeft);
    // The state without the left button ends the drag before its position is used, so row 150 is
    // not taken and the value stays at row 200's 13 / 123, about 0.106.
    step(kHeadlessMouseMove, 150, 0);
    EXPECT_TRUE(ended());
    expectOneEdit(host, rowValue(200));
    step(kHeadlessMouseMove, 100, kLeft);
    EXPECT_EQ(plugin->getParameter(0), rowValue(200));
}

TEST_F(EditorDragByEvents, ArrowKeysWaitForTheReleaseThenStepTheFader) {
    step(kHeadlessMouseDown, 151, kLeft);
    EXPECT_EQ(editor->keyDown(VKEY_UP), 1) << "the fader keeps the key";
    EXPECT_EQ(plugin->getParameter(0), rowValue(151)) << "no edit inside the drag's edit";
    step(kHeadlessMouseUp, 151, 0);
    expectOneEdit(host, rowValue(151));
    host.calls.clear();
    EXPECT_EQ(editor->keyDown(VKEY_UP), 1);
    // One step from 0.504 to 0.604: the arrow pressed during the drag was dropped, not kept for
    // later.
    EXPECT_NEAR(plugin->getParameter(0), rowValue(151) + 0.1f, 1e-6);
    expectOneEdit(host, plugin->getParameter(0));
}

// The host closes the editor in the middle of a drag: between two idles, or
// from its own automation callback while the editor is handling a move.
// Either way the edit ends, nothing is touched after it is gone, and the
// next window drags again.
class ClosingHost : public RecordingHost {
public:
    VstIntPtr callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override {
        const VstIntPtr answer = RecordingHost::callback(effect, opcode, index, value, ptr, opt);
        // Counts down automations and closes on the one that reaches 0; a starting 0 never closes.
        // The call is recorded first, then the close runs inside the editor's own handling of the
        // move, which therefore has to cope with its window gone on return.
        if (opcode == audioMasterAutomate && closeAtAutomation > 0 && --closeAtAutomation == 0)
            effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0);
        return answer;
    }
    int closeAtAutomation = 0;
};

TEST(EditorDragByEventsClosed, EndsTheEditWhenTheWindowGoesMidDrag) {
    for (const bool fromCallback : {false, true}) {
        SCOPED_TRACE(fromCallback ? "closed from the host's callback" : "closed between idles");
        ClosingHost host;
        auto plugin = createPlugin(host);
        ASSERT_TRUE(plugin);
        ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByEvents), 1);
        HeadlessEditor editor(*plugin);
        editor.openShown();
        editor.mouse(kHeadlessMouseDown, kFaderX, 200, kLeft);
        editor.idle();
        if (fromCallback) {
            // Set after the press has been handled, so its automation does not count and the close
            // falls on the move to row 150. The move to row 100 is queued behind it and must be
            // dropped.
            host.closeAtAutomation = 1;
            editor.mouse(kHeadlessMouseMove, kFaderX, 150, kLeft);
            editor.mouse(kHeadlessMouseMove, kFaderX, 100, kLeft);
            editor.idle();
            editor.effectDestroyed();  // closed already: nothing more to send it
        } else {
            editor.close();
        }
        EXPECT_EQ(editor.parent().windowsOpen, 0);
        const std::vector<EditCall> calls = editCalls(host);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
        // Closed from the callback, the last value is row 150's 63 / 123, about 0.512; closed
        // between idles it is still the press's, about 0.106.
        expectOneEdit(host, fromCallback ? rowValue(150) : rowValue(200));

        // A new window of the same plug-in must begin with no drag under way. Its press and
        // release are queued together for a single idle and still make one complete edit.
        HeadlessEditor again(*plugin);
        again.openShown();
        host.calls.clear();
        again.mouse(kHeadlessMouseDown, kFaderX, 90, kLeft);
        again.mouse(kHeadlessMouseUp, kFaderX, 90, 0);
        again.idle();
        expectOneEdit(host, 1.0f);
    }
}

TEST_F(EditorDragByEvents, PollingAgainWhenAskedFor) {
    // SetUp() has already asked for drags by events; this switches the open editor back.
    ASSERT_EQ(plugin->dispatch(effVendorSpecific, kEditorDragRequest, kEditorDragsByPolling), 1);
    editor->press(kFaderX, 200, kLeft, {{kFaderX, 90, kLeft}});
    editor->idle();
    EXPECT_EQ(editor->parent().pointersTaken, 1);
    expectOneEdit(host, 1.0f);
}

}  // namespace
