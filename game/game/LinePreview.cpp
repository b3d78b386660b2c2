#include "game/game/LinePreview.h"

#include "game/game/BoardView.h"
#include "game/game/GameBoard.h"
#include "game/game/Layout.h"
#include "game/game/Line.h"
#include "game/game/Player.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/system/Engine.h"

#include <string>

namespace game
{
LinePreview::LinePreview(BoardView& view, engine::Group& parent) : mView(engine::RefTo(view))
{
    auto* group = parent.New<engine::Group>();
    group->SetPosition(view.X(), view.Y());
    group->SetScale(view.XScale(), view.YScale());
    mGroup = engine::RefTo(*group);
    // Bound to the group, so the listener ends with the scene; the destructor cancels it.
    mListener = engine::Current().GetFrameListeners().Add([this] { Update(); }, group);
}

LinePreview::~LinePreview()
{
    if (engine::HasCurrent())
        mListener.Cancel();
}

std::optional<int> LinePreview::MoveId() const
{
    return mShown ? std::optional<int>(mShown) : std::nullopt;
}

int LinePreview::Target(const BoardView& view) const
{
    const GameBoard& b = view.Board();
    if (!b.IsInteractive() || b.State() == MatchState::Paused)
        return 0;
    const auto& pointer = engine::Current().PointerPosition();
    if (!pointer)
        return 0;
    const BoardModel& model = b.Model();
    for (engine::DisplayObject* object : engine::Current().GetStage().HitList(pointer->x, pointer->y))
    {
        if (!object->GetTouchHandler())
            continue;
        int area = 0;
        for (int id = 1; id <= model.LineCount() && !area; ++id)
            if (static_cast<const engine::DisplayObject*>(view.TouchArea(id)) == object)
                area = id;
        if (!area)
            return 0; // the container, a backdrop or a button takes the press here
        if (!model.IsDrawn(area))
            // A pressed line already shows its hover; the preview would only sit under it.
            return view.HoveredMoveId() == area ? 0 : area;
    }
    return 0;
}

void LinePreview::Update()
{
    const BoardView* view = mView.Get();
    if (!mGroup)
        return;
    const int target = view ? Target(*view) : 0;
    if (target != mShown)
        Show(target);
}

void LinePreview::Show(int id)
{
    if (engine::Image* old = mDisplay.Get())
    {
        mDisplay.Reset();
        old->RemoveSelf();
    }
    mShown = id;
    engine::Group* group = mGroup.Get();
    const BoardView* view = mView.Get();
    if (!id || !group || !view)
        return;
    const Line line(view->Board().Model(), id);
    const bool vertical = line.Align() == LineAlign::Vertical;
    // The line as the player would draw it, faint: anchored on its first dot like a drawn line.
    auto* display = group->New<engine::Image>(std::string("images/") + Player::SeatName(Seat::Player) +
                                                  "Line-" + AlignName(line.Align()) + ".png",
                                              vertical ? 17 : SEGMENT_WIDTH, vertical ? SEGMENT_HEIGHT : 19);
    if (vertical)
        display->SetAnchor(0.5, 0);
    else
        display->SetAnchor(0, 0.5);
    const Corner first = line.FirstCorner();
    display->SetPosition(first.ActualX(), first.ActualY());
    display->SetAlpha(ALPHA);
    mDisplay = engine::RefTo(*display);
}
} // namespace game
