// Platforms with no windows of the system to take keys (headless tests).
#include "toolkit/platform.h"

namespace platform {

std::unique_ptr<KeyWindow> createKeyWindow(void* /*parent*/, int /*width*/, int /*height*/,
                                           KeyWindow::OnKey /*onKey*/) {
    return nullptr;
}

}  // namespace platform
