#pragma once

#include "engine/core/Handle.h"
#include "engine/display/ObjectRef.h"

#include <optional>

namespace engine
{
class Group;
class Image;
} // namespace engine

namespace game
{
class BoardView;

// A faint preview of the line under the mouse: on the player's turn, while the board takes
// touches, over the touch area of an undrawn line that a press there would reach. It lives
// in a group of its own above the board and only ever adds or removes its own image: the
// board's press, slide and release rules, its hover and its moves never see it.
//
// Which line is "under the mouse" is decided as a press would be: the objects at the
// mouse position top-most first, used lines letting it through, and anything else that
// takes touches (the board's container, a popup's backdrop, an alert) stopping it.
//
// The view and the group belong to the display tree; the preview holds both weakly and does
// nothing once either is gone.
class LinePreview
{
  public:
    // Puts the preview's group into `parent`, on top, over the board's view, and follows the
    // mouse from the next frame on.
    LinePreview(BoardView& view, engine::Group& parent);
    ~LinePreview();
    LinePreview(const LinePreview&) = delete;
    LinePreview& operator=(const LinePreview&) = delete;

    // The line previewed now, if any.
    std::optional<int> MoveId() const;
    // Looks at the mouse and the board again (run every frame).
    void Update();

    static constexpr double ALPHA = 0.4;

  private:
    // The line that a press at the mouse position would reach, if it should be previewed;
    // 0 otherwise.
    int Target(const BoardView& view) const;
    void Show(int id);

    engine::ObjectRef<BoardView> mView;
    engine::ObjectRef<engine::Group> mGroup;
    engine::ObjectRef<engine::Image> mDisplay;
    int mShown = 0; // 0 while nothing is previewed
    engine::ListenerHandle mListener;
};
} // namespace game
