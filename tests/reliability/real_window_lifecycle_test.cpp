// A long session in a real host: effects come and go and their editors are
// opened and closed in real windows over and over. Each open makes a window
// (on X11 with a display connection of its own) and each close, or the
// effect's destruction with the window still open, must give all of it
// back: an X server serves a few hundred connections at most, and Windows a
// few thousand window and drawing objects per process.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/support/platform/real_screen.h"
#include "tests/support/test_plugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace {

// What the process holds of the system: open files (display connections
// among them) on Linux, window, drawing and kernel objects on Windows.
long systemResources() {
#if defined(_WIN32)
    HANDLE self = GetCurrentProcess();
    DWORD handles = 0;
    GetProcessHandleCount(self, &handles);
    return static_cast<long>(GetGuiResources(self, GR_GDIOBJECTS) + GetGuiResources(self, GR_USEROBJECTS) + handles);
#else
    long count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds)) ++count;
        closedir(fds);
    }
    return count;
#endif
}

int cycles() {
#if defined(__SANITIZE_THREAD__)
    return 100;
#else
    return 1000;
#endif
}

// One effect's life as a host runs it, with its editor window opened; every
// fifth is destroyed with the window still open.
::testing::AssertionResult session(RealScreen& screen, PluginHost& host, int cycle) {
    auto plugin = createPlugin(host);
    if (!plugin) return ::testing::AssertionFailure() << "no effect in cycle " << cycle;
    if (plugin->dispatch(effEditOpen, 0, 0, screen.parentWindow()) != 1)
        return ::testing::AssertionFailure() << "the editor did not open in cycle " << cycle;
    plugin->setParameter(0, static_cast<float>(cycle % 5) / 4.0f);
    if (cycle % 8 == 0) screen.idleRound([&] { plugin->dispatch(effEditIdle); });
    if (cycle % 5 != 4) plugin->dispatch(effEditClose);
    plugin.reset();
    return ::testing::AssertionSuccess();
}

TEST(RealWindowLifecycle, ThousandsOfOpensAndClosesGiveEverythingBack) {
    std::string why;
    auto screen = RealScreen::open(&why);
    if (!screen) GTEST_SKIP() << why;
    PluginHost host;
    // The first session loads what stays for the process (fonts, the
    // system's libraries); from then on nothing may pile up.
    ASSERT_TRUE(session(*screen, host, 0));
    const long before = systemResources();
    const int count = cycles();
    for (int cycle = 1; cycle <= count; ++cycle) {
        ASSERT_TRUE(session(*screen, host, cycle));
        if (cycle % 100 == 0) {
            ASSERT_EQ(screen->childWindows(), 0) << "windows left after cycle " << cycle;
        }
    }
    const long after = systemResources();
    EXPECT_EQ(screen->childWindows(), 0);
    EXPECT_LE(after, before + 2) << "held " << before << " before and " << after << " after " << count << " windows";
    std::printf("%d editor windows opened and closed, %ld system resources before, %ld after\n", count, before, after);
}

}  // namespace
