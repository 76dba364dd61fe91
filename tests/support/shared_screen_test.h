// A fixture whose cases share one host window, as a host keeps its own;
// making and destroying top-level windows is slow under wine. The cases are
// skipped where there is no display.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/platform/real_screen.h"

class SharedScreenTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { sharedScreen().reset(); }

    // Leaves screen null when skipped: a derived SetUp returns then.
    void SetUp() override {
        std::string why;
        if (!sharedScreen()) sharedScreen() = RealScreen::open(&why);
        screen = sharedScreen().get();
        if (!screen) GTEST_SKIP() << why;
    }

    // From here to the test's end, `screen` is one on a desktop of its own
    // (RealScreen::openOwnDesktop), whose DPI the test may change; false,
    // with the reason in *why, where there is none.
    bool useOwnDesktop(std::string* why) {
        ownScreen = RealScreen::openOwnDesktop(why);
        if (!ownScreen) return false;
        screen = ownScreen.get();
        return true;
    }

    RealScreen* screen = nullptr;

private:
    // Goes after TearDown, with the private desktop.
    std::unique_ptr<RealScreen> ownScreen;

    static std::unique_ptr<RealScreen>& sharedScreen() {
        static std::unique_ptr<RealScreen> made;
        return made;
    }
};
