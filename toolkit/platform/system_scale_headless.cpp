// The headless platform's scale: the test's parent record says the dots per
// inch of its "screen"; the desktop is always at 96.
#include "toolkit/platform/parent_headless.h"
#include "toolkit/platform.h"

namespace platform {

double systemScale(void* parent) {
    const auto* record = static_cast<const AmbivellHeadlessParent*>(parent);
    if (!record || record->magic != AMBIVELL_HEADLESS_MAGIC || record->systemDpi == 0) return 1.0;
    return record->systemDpi / 96.0;
}

// As on Windows, so that tests can change it under an open window.
bool systemScaleIsPolled() { return true; }

}  // namespace platform
