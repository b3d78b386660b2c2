#pragma once

#include <optional>

#include <nlohmann/json.hpp>

namespace engine
{
class DisplayObject;
class Group;
class Image;
} // namespace engine

namespace game
{
// The bar in the game scene's footer that shows whose turn it is: the green indicator and
// arrow on the left stand for the player, the red ones on the right for the computer. The
// bar, seen through a fixed mask, rests at the red indicator's x on the player's turn and at
// the green indicator's x on the computer's, slides between them on every switch, and creeps
// with the player's Extreme turn clock. Both arrows pulse without end; the one of the side
// to move is shown.
//
// Every piece lives in the scene's display tree, and every tween runs on a piece, so the
// indicator stops with its scene by construction.
class TurnIndicator
{
  public:
    static constexpr double SCALE = 1.2; // progressBarScale
    static constexpr double FADE_MS = 200;
    static constexpr double SLIDE_MS = 200;
    static constexpr double PULSE_MS = 200;     // each half of the 400 ms pulse
    static constexpr double PULSE_X_GROW = 0.8; // added to SCALE at the pulse's peak
    static constexpr double PULSE_Y_GROW = 0.5;
    // The clock moves the bar only from this fraction of the turn on, so the switch's slide
    // (200 ms of the 2000 ms turn) finishes undisturbed.
    static constexpr double CREEP_THRESHOLD = 0.1;
    static constexpr const char* MASK_IMAGE = "images/ProgressBarMask.png";

    // The arrows' pulse: Arrow1 is the red arrow, Arrow2 the green one. Each cycle grows both
    // and shrinks them back, restarting when the red arrow's return tween completes.
    struct Pulse
    {
        engine::Image* Arrow1 = nullptr;
        engine::Image* Arrow2 = nullptr;
        void Animate();
    };

    // Builds the pieces into `scene` (above whatever it holds already) for a content area of
    // width w and height h, then puts them in their opening state: pulse running, green
    // arrow shown, bar at the red indicator.
    TurnIndicator(engine::Group& scene, double w, double h);

    // After the board's own turn switch: the side now to move.
    void OnTurnSwitched(bool computerToMove);
    // The player's Extreme turn clock: fraction of the 2000 ms used, or none when it stops.
    void OnTurnClock(bool isComputer, std::optional<double> fraction);

    static void FadeIn(engine::DisplayObject* arrow);
    static void FadeOut(engine::DisplayObject* arrow);

    // {"bar_x", "green_arrow", "red_arrow"} for the driver's dump.
    nlohmann::json Dump() const;

    engine::Group* ProgressBarContainer = nullptr;
    engine::Image* ProgressBar = nullptr;
    engine::Image* GreenIndicator = nullptr;
    engine::Image* RedIndicator = nullptr;
    engine::Image* GreenArrow = nullptr;
    engine::Image* RedArrow = nullptr;
    Pulse ArrowPulse;

  private:
    void SlideBarTo(double x);
};
} // namespace game
