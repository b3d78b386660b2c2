#pragma once

#include "ArtKit.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace assetgen
{
// One image file of the asset tree. `width` x `height` is its content size: the plain file has
// that many pixels and its "-HD" copy twice as many each way.
struct ImageAsset
{
    std::string path; // relative to the asset root, e.g. "images/corner.png"
    int width = 0;
    int height = 0;
    DrawFn draw;
};

// Where a trimmed frame's stored pixels sit inside the frame as the game draws it.
struct FrameTrim
{
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// One frame of an atlas, drawn at its stored size.
struct FrameAsset
{
    std::string name;
    int width = 0;
    int height = 0;
    DrawFn draw;
    std::optional<FrameTrim> trim;
};

std::vector<ImageAsset> BoardImages(); // board pieces, backgrounds and the game container
std::vector<ImageAsset> HudImages();   // score plates, digit sheets, timer, pause, bar mask
std::vector<ImageAsset> PopupImages(); // popup windows, headings and their buttons
std::vector<ImageAsset> AllImages();

std::vector<FrameAsset> Sheet1Frames();          // how-to-play title, slides and indicator dots
std::vector<FrameAsset> Sheet2Frames();          // logo, menu buttons, settings bar, turn indicator, tutorial
std::vector<FrameAsset> ExtremeTutorialFrames(); // the Extreme tutorial's texts and button, in Sheet2

// Small deterministic generator for the art's scattered details (grain, confetti).
class Rng
{
  public:
    explicit Rng(uint32_t seed) : mState(seed ? seed : 1) {}
    // Uniform in [0, 1).
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 4294967296.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

  private:
    uint32_t mState;
};
} // namespace assetgen
