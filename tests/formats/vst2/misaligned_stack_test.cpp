// 32-bit Windows promises only 4-byte stack alignment, and many hosts call
// plug-ins that way. Every entry of the library must work when called with
// the stack pointer 4, 8 or 12 bytes off a 16-byte boundary: code that keeps
// SSE or AVX values on the stack has to align its own frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_plugin.h"

namespace {

// Calls fn (cdecl) with the given 32-bit argument words, the stack pointer
// `offset` bytes past a 16-byte boundary at the call. Returns eax.
uint32_t callOffStack(const void* fn, const uint32_t* words, uint32_t count, uint32_t offset) {
    uint32_t result;
    uint32_t n = count;
    uint32_t off = offset;
    // esi keeps the caller's stack pointer (the callee preserves it); only
    // registers are used while the stack pointer is moved.
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "leal 64(,%%ecx,4), %%eax\n\t"
        "subl %%eax, %%esp\n\t"
        "andl $-16, %%esp\n\t"
        "addl %%edx, %%esp\n\t"
        "xorl %%eax, %%eax\n\t"
        "1:\n\t"
        "cmpl %%ecx, %%eax\n\t"
        "jae 2f\n\t"
        "movl (%%ebx,%%eax,4), %%edx\n\t"
        "movl %%edx, (%%esp,%%eax,4)\n\t"
        "incl %%eax\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "call *%%edi\n\t"
        "movl %%esi, %%esp\n\t"
        : "=a"(result), "+c"(n), "+d"(off)
        : "b"(words), "D"(fn)
        : "esi", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "st", "st(1)", "st(2)",
          "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
    return result;
}

// Answers its own stack pointer on entry, to check the calls above.
extern "C" uint32_t stackPointerOnEntry();
__asm__(
    ".text\n"
    "_stackPointerOnEntry:\n\t"
    "movl %esp, %eax\n\t"
    "ret\n");

template <typename T>
uint32_t word(T value) {
    static_assert(sizeof(T) == 4, "one stack word");
    uint32_t w;
    std::memcpy(&w, &value, sizeof w);
    return w;
}

VstIntPtr VSTCALLBACK versionOnlyHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

class MisalignedStack : public ::testing::TestWithParam<uint32_t> {
protected:
    uint32_t call(const void* fn, std::vector<uint32_t> words) const {
        return callOffStack(fn, words.data(), static_cast<uint32_t>(words.size()), GetParam());
    }
    uint32_t dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const {
        return call(reinterpret_cast<const void*>(effect->dispatcher),
                    {word(effect), word(opcode), word(index), word(value), word(ptr), word(opt)});
    }
};

TEST_P(MisalignedStack, CallsAreMadeOffTheBoundary) {
    // The call pushes its return address: 4 bytes below the call's stack.
    EXPECT_EQ((call(reinterpret_cast<const void*>(&stackPointerOnEntry), {}) + 4) % 16, GetParam());
}

TEST_P(MisalignedStack, EveryEntryOfTheRecordWorks) {
    const void* entry = reinterpret_cast<const void*>(pluginLibrary().entry());
    ASSERT_NE(entry, nullptr);
    auto* effect = reinterpret_cast<AEffect*>(call(entry, {word(&versionOnlyHost)}));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->magic, kEffectMagic);

    dispatch(effect, effOpen, 0, 0, nullptr, 0);
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(effect, effMainsChanged, 0, 1, nullptr, 0);
    char name[65] = {};
    EXPECT_EQ(dispatch(effect, effGetEffectName, 0, 0, name, 0), 1u);
    EXPECT_STREQ(name, "Ambivell");
    EXPECT_EQ(dispatch(effect, effSetProgram, 0, 2, nullptr, 0), 0u);
    EXPECT_EQ(dispatch(effect, effGetProgram, 0, 0, nullptr, 0), 2u);
    char display[65] = {};
    dispatch(effect, effGetParamDisplay, 0, 0, display, 0);
    EXPECT_STRNE(display, "");

    call(reinterpret_cast<const void*>(effect->setParameter), {word(effect), word(VstInt32{0}), word(0.6f)});
    EXPECT_EQ(effect->getParameter(effect, 0), 0.6f);

    // Long enough for every vector kernel and its tail, checked against
    // the same block processed with an aligned stack.
    const VstInt32 frames = 67;
    std::vector<float> l(frames), r(frames);
    std::vector<double> dl(frames), dr(frames);
    for (VstInt32 i = 0; i < frames; ++i) {
        const auto at = static_cast<size_t>(i);
        l[at] = static_cast<float>(i % 13) / 7.0f - 0.9f;
        r[at] = static_cast<float>(i % 5) / 3.0f - 0.5f;
        dl[at] = l[at] * 1.25;
        dr[at] = r[at] * 0.75;
    }
    std::vector<float> outL(frames), outR(frames), wantL(frames), wantR(frames);
    float* in[] = {l.data(), r.data()};
    float* out[] = {outL.data(), outR.data()};
    float* want[] = {wantL.data(), wantR.data()};
    call(reinterpret_cast<const void*>(effect->processReplacing), {word(effect), word(in), word(out), word(frames)});
    effect->processReplacing(effect, in, want, frames);
    EXPECT_EQ(outL, wantL);
    EXPECT_EQ(outR, wantR);

    std::vector<double> dOutL(frames), dOutR(frames), dWantL(frames), dWantR(frames);
    double* dIn[] = {dl.data(), dr.data()};
    double* dOut[] = {dOutL.data(), dOutR.data()};
    double* dWant[] = {dWantL.data(), dWantR.data()};
    call(reinterpret_cast<const void*>(effect->processDoubleReplacing),
         {word(effect), word(dIn), word(dOut), word(frames)});
    effect->processDoubleReplacing(effect, dIn, dWant, frames);
    EXPECT_EQ(dOutL, dWantL);
    EXPECT_EQ(dOutR, dWantR);

    dispatch(effect, effMainsChanged, 0, 0, nullptr, 0);
    dispatch(effect, effClose, 0, 0, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(OffsetFromSixteen, MisalignedStack, ::testing::Values(4u, 8u, 12u),
                         [](const ::testing::TestParamInfo<uint32_t>& param) {
                             return "by" + std::to_string(param.param);
                         });

}  // namespace
