// The scale on Windows: the DPI of the parent window, else of the system,
// over 96. The per-window and per-system calls came with Windows 10, so they
// are looked up when asked for, and the library still loads on older
// systems, where the screen's LOGPIXELSX stands for both.
#include <windows.h>

#include "toolkit/platform.h"

namespace platform {
namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();

template <typename Function>
Function user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

UINT screenDpi() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 0;
}

UINT systemDpi() {
    if (auto forSystem = user32Function<DpiForSystem>("GetDpiForSystem"))
        if (const UINT dpi = forSystem()) return dpi;
    return screenDpi();
}

}  // namespace

double systemScale(void* parent) {
    UINT dpi = 0;
    HWND window = static_cast<HWND>(parent);
    if (window && IsWindow(window))
        if (auto forWindow = user32Function<DpiForWindow>("GetDpiForWindow")) dpi = forWindow(window);
    if (dpi == 0) dpi = systemDpi();
    return dpi ? dpi / 96.0 : 1.0;
}

// A child window hears nothing when its top level moves to another screen.
bool systemScaleIsPolled() { return true; }

}  // namespace platform
