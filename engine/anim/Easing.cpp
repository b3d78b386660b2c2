/*
 * Maps a tween's linear progress to eased progress, one formula per curve, with no state kept
 * between calls.
 */
#include "engine/anim/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{
double Ease(Easing easing, double p)
{
    p = std::clamp(p, 0.0, 1.0);
    constexpr double PI = std::numbers::pi;
    switch (easing)
    {
    case Easing::Linear:
        return p;
    case Easing::OutElastic:
    {
        // Amplitude 1 and a period of 0.3 of the duration, so the phase offset is period / 4.
        if (p == 0 || p == 1)
            return p;
        constexpr double period = 0.3;
        constexpr double s = period / 4;
        // Overshoots before settling: p = 0.15 gives 2^-1.5 * sin(pi / 2) + 1, about 1.35.
        return std::pow(2.0, -10 * p) * std::sin((p - s) * (2 * PI) / period) + 1;
    }
    case Easing::InOutExpo:
        // The formulas miss the ends slightly (p = 0 would give 0.5 * 2^-10, about 0.0005), so
        // both are returned exactly.
        if (p == 0 || p == 1)
            return p;
        if (p < 0.5)
            return 0.5 * std::pow(2.0, 20 * p - 10);
        return 1 - 0.5 * std::pow(2.0, -20 * p + 10);
    case Easing::InOutSine:
        return -0.5 * (std::cos(PI * p) - 1);
    case Easing::InQuart:
        return p * p * p * p;
    }
    return p;
}
} // namespace engine
