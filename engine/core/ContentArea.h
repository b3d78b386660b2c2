#pragma once

namespace engine
{
// The fixed logical screen the game lays itself out in. Computed once at launch from the
// device screen's pixel size (portrait): 800 wide for screens taller than 3:2, 1200 high
// otherwise, the other side following the screen's aspect (rounded up).
struct ContentArea
{
    int width = 0;            // content units
    int height = 0;           // content units
    double pixelsPerUnit = 1; // device pixels per content unit (letterbox scale)
    bool hd = false;          // pixelsPerUnit >= HD_THRESHOLD: "-HD" image variants are used

    static constexpr double HD_THRESHOLD = 1.3;
    static ContentArea ForScreen(int pixelWidth, int pixelHeight);
};
} // namespace engine
