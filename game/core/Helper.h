#pragma once

#include "game/core/Singleton.h"

#include <string>
#include <vector>

namespace engine
{
class DisplayObject;
}

namespace game
{
// Set to true first thing at start-up: the game gives every position in the engine's
// first-generation graphics mode (0-255 colours; images, shapes and texts placed by their
// centre unless Helper::SetAnchor picked one of the nine fixed anchor points).
inline bool V1_COMPATIBLE = false;

// Stateless utilities shared by many screens and the computer opponent.
class Helper
{
    QUILLO_SINGLETON(Helper)
  public:
    // Rounds half up: floor(x * 10^decimals + 0.5) / 10^decimals, in double precision, so a
    // value whose decimal form ends in 5 can still round down (1.005 -> 1 at two decimals).
    static double Round(double x, int decimals = 0);
    // Milliseconds to seconds, rounded half up to two decimals.
    static double FormatTimeSecs(double ms);
    // The shortest decimal form with at most two decimals: "45.5", "45", "23.46", "0".
    static std::string FormatNumber(double v);
    // 1..n in a partly shuffled order: the Fisher-Yates steps of the upper half of the
    // positions only (i = n down to ceil(n / 2)), drawn from the engine's random generator.
    // Empty for n < 1.
    static std::vector<int> GenerateRandomizeTable(int n);
    // Undoes URL form encoding: "+" to space, then %XX codes, then CR LF to LF.
    static std::string UrlDecode(const std::string& text);

    template <class T, class Container> static bool InArray(const T& value, const Container& table)
    {
        for (const auto& entry : table)
            if (entry == value)
                return true;
        return false;
    }

    // Sets which point of the object its position refers to (0, 0.5 or 1 on each axis). The
    // object does not move; callers set the position afterwards. Any other pair of values, or
    // a null object, leaves the anchor as it was.
    static void SetAnchor(engine::DisplayObject* object, double ax, double ay);
};
} // namespace game
