/*
 * Plays two sequences on the real screen, each a click followed by three arrow keys. The format's
 * callbacks make the gesture, read the value and check the edits the host heard. Every key starts
 * from the value the previous one left, so the order of the steps matters: from 0, up gives 0.1,
 * shift-up 0.11 and down 0.01.
 */
#include "tests/support/arrow_key_steps.h"

#include <gtest/gtest.h>

#include <vector>

void playArrowKeySteps(RealScreen& screen, int width, const ArrowKeyEditor& editor) {
    struct Step {
        RealScreen::Arrow arrow;
        bool shift;
        double value;
    };
    struct Start {
        const char* what;
        bool reset;
        double value;
        std::vector<Step> steps;
    };
    constexpr RealScreen::Arrow kUp = RealScreen::kUpArrow, kDown = RealScreen::kDownArrow;
    // clang-format off
    const std::vector<Start> starts = {
        {"drag to the bottom", false, 0.0,  {{kUp, false, 0.1},  {kUp, true, 0.11},   {kDown, false, 0.01}}},
        {"reset",              true,  0.75, {{kUp, false, 0.85}, {kDown, false, 0.75}, {kUp, true, 0.76}}},
    };
    // clang-format on
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        // Control stays down for the whole gesture, which makes it a reset.
        if (start.reset) screen.key(RealScreen::kControlKey, true);
        editor.gesture(180, start.reset ? 120 : 216);
        if (start.reset) screen.key(RealScreen::kControlKey, false);
        ASSERT_EQ(editor.value(), start.value);
        editor.expectClickEdit(start.value);
        // A fatal failure inside a callback returns only from that callback, so it has to be
        // passed on here.
        if (testing::Test::HasFatalFailure()) return;
        // The keys go to the focus, wherever the pointer is.
        screen.moveTo(width + 30, 20);
        for (const Step& step : start.steps) {
            SCOPED_TRACE(step.value);
            if (step.shift) screen.key(RealScreen::kShiftKey, true);
            screen.tap(step.arrow);
            if (step.shift) screen.key(RealScreen::kShiftKey, false);
            editor.expectKeyEdit(step.value);
            if (testing::Test::HasFatalFailure()) return;
            EXPECT_NEAR(editor.value(), step.value, 1e-6);
        }
    }
}
