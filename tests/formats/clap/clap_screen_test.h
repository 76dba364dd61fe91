// What the CLAP tests in real windows share: an instance for our host, the
// screen's parent window as CLAP names it, the host's idle round, and the
// size the editor reports against its window's real size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "tests/formats/clap/clap_fixture.h"
#include "tests/support/shared_screen_test.h"

inline std::ostream& operator<<(std::ostream& out, const ClapHost::Size& size) {
    return out << size.width << " x " << size.height;
}

class ClapScreenTest : public SharedScreenTest {
protected:
    void TearDown() override { plugin.reset(); }

    void create() {
        plugin = createClapPlugin(host);
        ASSERT_TRUE(plugin);
        gui = plugin->gui();
        ASSERT_NE(gui, nullptr);
        p = plugin->plugin();
    }

    clap_window parentWindow() const {
        clap_window window{};
#if defined(_WIN32)
        window.api = CLAP_WINDOW_API_WIN32;
        window.win32 = screen->parentWindow();
#else
        window.api = CLAP_WINDOW_API_X11;
        window.x11 = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(screen->parentWindow()));
#endif
        return window;
    }

    // One round of the host's loop, in which its timers fire once.
    void idle() {
        screen->idleRound([this] { host.fireTimers(); });
    }

    ClapHost::Size reported() const {
        ClapHost::Size size{0, 0};
        EXPECT_TRUE(gui->get_size(p, &size.width, &size.height));
        return size;
    }

    ClapHost::Size windowSize() const {
        int width = 0, height = 0;
        if (!screen->childSize(&width, &height)) return {0, 0};
        return {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    }

    ClapHost host;
    std::unique_ptr<ClapInstance> plugin;
    const clap_plugin_gui* gui = nullptr;
    const clap_plugin* p = nullptr;
};
