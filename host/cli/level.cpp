/*
 * Formats a linear peak as decibels: 0.5 gives 20 * log10(0.5) = -6.02, shown as -6.0, while zero,
 * negative and NaN peaks read as silence.
 */
#include "level.h"

#include <cstdio>

std::string decibelsFullScale(double peak) {
    if (!(peak > 0)) return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(peak));
    return text;
}
