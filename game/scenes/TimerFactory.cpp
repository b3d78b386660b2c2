/*
 * Runs the match countdown and draws it as five sprite cells in the header. CreateTimer builds the
 * plate and cells, records the start and registers a repeating tick. Each Tick asks the scene
 * whether it is paused, works out the elapsed time from the engine clock and hands over to
 * UpdateTimer, which tells the scene when time is up and sets the cells. Once IsStopped is set,
 * ticks do nothing more.
 */
#include "game/scenes/TimerFactory.h"

#include "game/core/Constants.h"
#include "game/save/GameDataHelper.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Sprite.h"
#include "engine/system/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

QUILLO_SINGLETON_IMPL(game::TimerFactory)

namespace game
{
// A saved best time beyond the match clock is taken as none; both must mean the same clock.
static_assert(GameDataHelper::MAX_TIME_MS == MatchTimer::MATCH_MS);

namespace
{
constexpr double HEADER_MIDDLE = 60;
constexpr double TICK_MS = 1;
constexpr int SHEET_FRAMES = 11;

std::vector<engine::Sequence> AllFrames()
{
    engine::Sequence all;
    all.name = "all";
    all.frames.resize(SHEET_FRAMES);
    std::iota(all.frames.begin(), all.frames.end(), 1);
    return {all};
}
} // namespace

// Redraws at once, but the next running tick works PassedSeconds out again from StartingTime, so
// the zero lasts only until then. IsStopped is not cleared.
void MatchTimer::Reset()
{
    PassedSeconds = 0;
    TotalTime = MATCH_MS;
    UpdateTimer();
}

void MatchTimer::UpdateTimer()
{
    const double left = TimeLeft();
    if (left < 1000 && !IsStopped)
    {
        // Set before the call, so that an UpdateTimer reached from within OnTimeOver cannot report
        // the end twice.
        IsStopped = true;
        // The scene shows its popup here; the cells are redrawn below all the same.
        if (Scene)
            Scene->OnTimeOver();
    }
    // A long frame can carry the clock past the end: the cells still stop at 00:00.
    const long seconds = std::max(0L, static_cast<long>(std::floor(left / 1000)));
    // Whole seconds are rounded down: 61500 ms left gives 61 and "01:01". Capping the minutes at
    // 99 keeps the text at five characters, one for each cell.
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld", std::min(seconds / 60, 99L), seconds % 60);
    for (size_t i = 0; i < Digits.size(); ++i)
    {
        const char c = text[i];
        const int frame = c == ':' ? TIMER_FRAME_COLON : c == '0' ? TIMER_FRAME_ZERO : c - '0';
        if (Digits[i])
            Digits[i]->SetFrame(frame);
    }
}

void MatchTimer::Tick()
{
    const double now = engine::Current().GetClock().NowMs();
    if (IsStopped || !Scene)
        return;
    if (Scene->MatchPaused())
    {
        // Only the first tick of a pause records its start; later ones must not move it, or the
        // pause would be counted too short.
        if (!IsPaused)
        {
            IsPaused = true;
            PauseStartTime = now;
        }
        return;
    }
    if (IsPaused)
    {
        IsPaused = false;
        PausedSeconds += now - PauseStartTime;
    }
    // Taken from the clock rather than summed tick by tick, so late ticks cause no drift. Started
    // at 1000 and paused from 5000 to 8000, at 9000 it gives 9000 - 3000 - 1000 = 5000, shown as
    // "01:55".
    PassedSeconds = now - PausedSeconds - StartingTime;
    UpdateTimer();
}

std::string MatchTimer::Shown() const
{
    std::string shown;
    for (const engine::Sprite* digit : Digits)
    {
        const int frame = digit ? digit->FrameInSequence() : TIMER_FRAME_ZERO;
        shown += frame == TIMER_FRAME_COLON  ? ':'
                 : frame == TIMER_FRAME_ZERO ? '0'
                                             : static_cast<char>('0' + frame);
    }
    return shown;
}

std::unique_ptr<MatchTimer> TimerFactory::CreateTimer(engine::Group& header, double plateX,
                                                      MatchTimer::Host& scene,
                                                      const engine::DisplayObject& bound)
{
    auto timer = std::make_unique<MatchTimer>();
    timer->Scene = &scene;
    timer->Background = header.New<engine::Image>("images/timerBackground.png", PLATE_WIDTH, PLATE_HEIGHT);
    timer->Background->SetPosition(plateX, HEADER_MIDDLE);

    const int w = static_cast<int>(CELL_WIDTH), h = static_cast<int>(CELL_HEIGHT);
    auto sheet =
        engine::ImageSheet::FromGrid("images/timer-Font.png", w, h, SHEET_FRAMES, w * SHEET_FRAMES, h);
    auto* group = header.New<engine::Group>();
    for (size_t i = 0; i < timer->Digits.size(); ++i)
    {
        auto* cell = group->New<engine::Sprite>(sheet, AllFrames());
        cell->SetFrame(i == 2 ? TIMER_FRAME_COLON : TIMER_FRAME_ZERO);
        // Left edges at 0, 28, ... 112; each cell's centre 4 units above the group's origin.
        cell->SetPosition(CELL_WIDTH * static_cast<double>(i) + CELL_WIDTH / 2, -4);
        timer->Digits[i] = cell;
    }
    // Half of the five cells' 140 units to the left, which centres the row on the plate.
    group->SetPosition(plateX - 5 * CELL_WIDTH / 2, HEADER_MIDDLE);
    timer->VisualGroup = group;

    auto& engine = engine::Current();
    timer->StartingTime = engine.GetClock().NowMs();
    // Handing the unique_ptr to the caller does not move the timer itself, so this pointer stays
    // good for as long as the caller keeps the object.
    MatchTimer* raw = timer.get();
    // Bound to the scene: removing the scene cancels the tick before the timer object goes.
    timer->IntervalListener = engine.GetTimers().Every(
        TICK_MS, [raw] { raw->Tick(); }, 0, &bound);
    return timer;
}
} // namespace game
