#pragma once

namespace engine
{
enum class Easing
{
    Linear,
    OutElastic,
    InOutExpo,
    InOutSine,
    InQuart,
};

// Progress p in [0, 1] through the easing; Ease(e, 0) == 0 and Ease(e, 1) == 1 for all.
double Ease(Easing easing, double p);
} // namespace engine
