// What the VST 3 tests of the view's size in real windows share: the view of
// a fresh instance, the frame our host gives it, the host's idle round, and
// the size getSize reports against its window's real size.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "host/vst3/plug_frame.h"
#include "host/vst3/platform/editor_frame.h"
#include "tests/formats/vst3/vst3_fixture.h"
#include "tests/support/shared_screen_test.h"

struct Size {
    int width;
    int height;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

inline std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << " x " << size.height;
}

inline Size sizeOf(const vst3::ViewRect& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }

class Vst3ScreenTest : public SharedScreenTest {
protected:
    void TearDown() override {
        if (view) {
            view->vtbl->removed(view);
            view->vtbl->setFrame(view, nullptr);
            EXPECT_EQ(view->vtbl->release(view), 0u) << "the host held the one reference";
        }
        plugin.reset();
        if (screen) {
            EXPECT_EQ(frame.pluginReferences(), 0u) << "the frame given back";
        }
    }

    void createView() {
        plugin = createVst3Plugin(context);
        ASSERT_TRUE(plugin);
        view = plugin->createView();
        ASSERT_NE(view, nullptr);
    }

    Size reported() const {
        vst3::ViewRect rect{};
        EXPECT_EQ(view->vtbl->getSize(view, &rect), vst3::kResultOk);
        return sizeOf(rect);
    }

    Size windowSize() const {
        Size size{0, 0};
        screen->childSize(&size.width, &size.height);
        return size;
    }

    // One round of the host's loop: our run loop's timers and ready files.
    void idle() {
        screen->idleRound([this] { frame.runOnce(); });
    }

    HostContext context;
    PlugFrame frame{systemHasRunLoop()};
    std::unique_ptr<Vst3Instance> plugin;
    vst3::IPlugView* view = nullptr;
};
