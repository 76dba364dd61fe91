// The editor's bitmaps over its life: the panel is loaded once with the
// editor, the fader's two with each window and released with it. Linked with
// the plug-in's own code, so that the toolkit's load count can be read.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/audioeffect.h"
#include "toolkit/cbitmap.h"
#include "toolkit/platform/parent_headless.h"

// The plug-in's factory, as the library's entry calls it.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

namespace {

VstIntPtr VSTCALLBACK quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(EditorBitmaps, PanelLoadsOnceAndTheFaderBitmapsWithEachWindow) {
    const long before = CBitmap::loadCount();
    AudioEffect* instance = createEffectInstance(quietHost);
    ASSERT_NE(instance, nullptr);
    AEffect* effect = instance->getAeffect();
    EXPECT_EQ(CBitmap::loadCount() - before, 1) << "the panel, with the editor";

    auto parent = std::make_unique<AmbivellHeadlessParent>();
    std::memset(parent.get(), 0, sizeof *parent);
    parent->magic = AMBIVELL_HEADLESS_MAGIC;
    for (int round = 1; round <= 4; ++round) {
        ASSERT_EQ(effect->dispatcher(effect, effEditOpen, 0, 0, parent.get(), 0), 1);
        effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0);
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0);
        EXPECT_EQ(CBitmap::loadCount() - before, 1 + 2 * round);
    }
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
    EXPECT_EQ(CBitmap::loadCount() - before, 9);
}

}  // namespace
