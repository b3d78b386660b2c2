/*
 * Shows whose turn it is with a sliding bar, two indicators and two pulsing arrows. The
 * constructor builds the pieces into the scene and starts the pulse, which keeps itself going
 * through tween callbacks. OnTurnSwitched then fades the arrows and slides the bar, while
 * OnTurnClock sets the bar's x directly during the player's timed turn. Both move the same bar, so
 * each cancels its running tweens first.
 */
#include "game/scenes/TurnIndicator.h"

#include "game/core/Helper.h"
#include "game/media/Sheets.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/system/Engine.h"

#include <iostream>

namespace game
{
namespace
{
// The indicators sit this far (before scaling) either side of the middle; the arrows 60
// units further out.
constexpr double INDICATOR_OFFSET = 117;
constexpr double ARROW_OFFSET = 60;
constexpr double FOOTER_MIDDLE_FROM_BOTTOM = 60;
constexpr double BAR_BOTTOM_FROM_BOTTOM = 40;

std::unique_ptr<engine::Image> Frame(const char* name)
{
    const Sheets& sheets = Sheets::Get();
    const auto index = sheets.Sheet2Info.GetFrameIndex(name);
    // An unknown name is logged and falls back to index 0, so callers get an image in either case
    // and need no null check.
    if (!index)
        std::cerr << "TurnIndicator: no frame \"" << name << "\" in Sheet2\n";
    auto image = std::make_unique<engine::Image>(sheets.Sheet2, index.value_or(0));
    image->SetScale(TurnIndicator::SCALE, TurnIndicator::SCALE);
    return image;
}

void Tween(engine::DisplayObject* object, engine::TweenTo to)
{
    engine::Current().GetTweens().To(object, std::move(to));
}
} // namespace

void TurnIndicator::Pulse::Animate()
{
    // The callbacks hold a copy of the pulse (two pointers), not the pulse itself, which
    // belongs to the indicator. The arrows outlive every tween on them: removing an arrow
    // cancels its tweens, and a cancelled tween's callback never runs.
    engine::Image* red = Arrow1;
    engine::Image* green = Arrow2;
    Pulse self = *this;
    const double peakX = SCALE + PULSE_X_GROW;
    const double peakY = SCALE + PULSE_Y_GROW;

    engine::TweenTo greenGrow;
    greenGrow.xScale = peakX;
    greenGrow.yScale = peakY;
    greenGrow.timeMs = PULSE_MS;
    Tween(green, greenGrow);

    // Copied before onComplete is set, so only the red tween carries the callback. It starts both
    // arrows' way back, which keeps them in step; the peak is 2.0 by 1.7.
    engine::TweenTo redGrow = greenGrow;
    redGrow.onComplete = [self, red, green]
    {
        engine::TweenTo back;
        back.xScale = SCALE;
        back.yScale = SCALE;
        back.timeMs = PULSE_MS;
        Tween(green, back);
        // Set after green has taken its copy of the tween, so one restart follows each cycle, not
        // two. The captured self is const here and Animate is not, hence the temporary copy.
        back.onComplete = [self] { Pulse(self).Animate(); };
        Tween(red, back);
    };
    Tween(red, redGrow);
}

TurnIndicator::TurnIndicator(engine::Group& scene, double w, double h)
{
    // The mask is fixed in the container's coordinates; the bar moves behind it.
    ProgressBarContainer = scene.New<engine::Group>();
    ProgressBarContainer->SetMask(MASK_IMAGE);
    ProgressBarContainer->SetMaskPosition(w / 2, h - FOOTER_MIDDLE_FROM_BOTTOM);
    ProgressBarContainer->SetMaskScale(SCALE, SCALE);

    ProgressBar = ProgressBarContainer->Add(Frame("ProgressBar"));
    const double barY = h - BAR_BOTTOM_FROM_BOTTOM - ProgressBar->Height() / 2;
    ProgressBar->SetPosition(w / 2, barY);

    GreenIndicator = scene.Add(Frame("GreenIndicator"));
    // The indicators stand 117 * 1.2 = 140.4 from the middle. The arrows' further 60 is not
    // scaled, which puts them at 200.4.
    GreenIndicator->SetPosition(w / 2 - INDICATOR_OFFSET * SCALE, barY);
    RedIndicator = scene.Add(Frame("RedIndicator"));
    RedIndicator->SetPosition(w / 2 + INDICATOR_OFFSET * SCALE, barY);
    RedArrow = scene.Add(Frame("RedArrow"));
    RedArrow->SetPosition(RedIndicator->X() + ARROW_OFFSET, barY);
    GreenArrow = scene.Add(Frame("GreenArrow"));
    GreenArrow->SetPosition(GreenIndicator->X() - ARROW_OFFSET, barY);

    ArrowPulse.Arrow1 = RedArrow;
    ArrowPulse.Arrow2 = GreenArrow;

    // Animate copies the two arrow pointers into its callbacks, so both must be set before this
    // call.
    ArrowPulse.Animate();
    FadeOut(RedArrow);
    FadeIn(GreenArrow);
    ProgressBar->SetX(RedIndicator->X());
}

// Changes alpha alone and cancels nothing: cancelling the red arrow's tweens would also drop the
// callback that restarts the pulse.
void TurnIndicator::FadeIn(engine::DisplayObject* arrow)
{
    engine::TweenTo to;
    to.alpha = 1;
    to.timeMs = FADE_MS;
    Tween(arrow, to);
}

void TurnIndicator::FadeOut(engine::DisplayObject* arrow)
{
    engine::TweenTo to;
    to.alpha = 0;
    to.timeMs = FADE_MS;
    Tween(arrow, to);
}

void TurnIndicator::OnTurnSwitched(bool computerToMove)
{
    if (computerToMove)
    {
        FadeIn(RedArrow);
        FadeOut(GreenArrow);
        SlideBarTo(GreenIndicator->X());
    }
    else
    {
        FadeOut(RedArrow);
        FadeIn(GreenArrow);
        SlideBarTo(RedIndicator->X());
    }
}

void TurnIndicator::SlideBarTo(double x)
{
    auto& tweens = engine::Current().GetTweens();
    // Stops a slide still under way from an earlier switch, so that two tweens never pull the
    // bar's x to different ends.
    tweens.CancelAll(ProgressBar);
    engine::TweenTo to;
    to.x = x;
    to.timeMs = SLIDE_MS;
    to.easing = engine::Easing::InOutSine;
    tweens.To(ProgressBar, to);
}

void TurnIndicator::OnTurnClock(bool isComputer, std::optional<double> fraction)
{
    // Without a fraction the bar stays where it is; the next switch slides it on from there.
    if (isComputer || !fraction || *fraction <= CREEP_THRESHOLD)
        return;
    engine::Current().GetTweens().CancelAll(ProgressBar);
    const double halfWidth = ProgressBar->Width() * ProgressBar->XScale() / 2;
    // Measured from the red indicator, not from the bar's present x, so repeated calls do not add
    // up. At a fraction of 0.5 the bar is a quarter of its scaled width to the left; at 1 it is
    // half.
    ProgressBar->SetX(RedIndicator->X() - halfWidth * *fraction);
}

nlohmann::json TurnIndicator::Dump() const
{
    // Read from the live pieces, so a dump taken during a slide or fade gives the values in
    // between.
    return {{"bar_x", Helper::Round(ProgressBar->X(), 1)},
            {"green_arrow", Helper::Round(GreenArrow->Alpha(), 3)},
            {"red_arrow", Helper::Round(RedArrow->Alpha(), 3)}};
}
} // namespace game
