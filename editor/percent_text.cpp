#include "editor/percent_text.h"

#include <climits>
#include <cmath>
#include <cstdio>

void percentToString(float value, char* string) {
    if (!string) return;
    const double percent = static_cast<double>(value) * 100.0 + 0.5;
    // Only values whose percentage fits an int are converted; the rest are
    // shown at the limits, and a value that is not a number as dashes.
    if (std::isnan(percent)) {
        std::snprintf(string, 13, "--%%");
        return;
    }
    int whole;
    if (percent >= static_cast<double>(INT_MAX))
        whole = INT_MAX;
    else if (percent <= static_cast<double>(INT_MIN))
        whole = INT_MIN;
    else
        whole = static_cast<int>(percent);
    std::snprintf(string, 13, "%d%%", whole);
}
