#include "engine/core/ContentArea.h"

#include <algorithm>

namespace engine
{
namespace
{
// Rounds a / b up for positive integers without going through floating point, so that an
// exact quotient (800 * 1136 / 640 = 1420) never picks up a spurious extra unit.
int64_t CeilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}
} // namespace

ContentArea ContentArea::ForScreen(int pixelWidth, int pixelHeight)
{
    ContentArea area;
    const int64_t w = std::max(1, pixelWidth);
    const int64_t h = std::max(1, pixelHeight);
    // ratio = h / w, compared with 3 / 2 in integers: ratio > 1.5 <=> 2h > 3w.
    area.width = 2 * h > 3 * w ? 800 : static_cast<int>(CeilDiv(1200 * w, h));
    area.height = 2 * h < 3 * w ? 1200 : static_cast<int>(CeilDiv(800 * h, w));
    area.pixelsPerUnit = std::min(static_cast<double>(w) / area.width, static_cast<double>(h) / area.height);
    area.hd = area.pixelsPerUnit >= HD_THRESHOLD;
    return area;
}
} // namespace engine
