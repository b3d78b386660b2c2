#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/ObjectRef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class RoundedRect;
class Stage;

// The keyboard's focus: one of the focusable objects that a touch could reach now, marked by
// a ring drawn above everything. Reachable means shown and not covered by a full-screen
// object that takes every touch (a popup's or an alert's backdrop), so while a popup is open
// the ring only visits that popup's buttons. The order is reading order: top to bottom, then
// left to right. Pressing the focused object is a tap at its centre, so it acts exactly as a
// touch would. The ring is drawn only while the keys are in use: from a key press until the
// next touch or click (a phone's player never sees it); the focus itself stays meanwhile.
class FocusRing
{
  public:
    explicit FocusRing(Stage& stage);

    // Moves the focus to the next or previous object, wrapping round; with no focus, Next
    // takes the first and Previous the last. Returns the newly focused object or null.
    DisplayObject* Next();
    DisplayObject* Previous();
    // Puts the ring on this object (one that a touch could reach, or the ring soon drops it).
    void FocusOn(DisplayObject* target);
    // The focused object, if it is still reachable.
    DisplayObject* Focused();
    void Clear();
    // Whether the ring is drawn: the engine shows it at a key press and hides it at a touch
    // or click that is not the ring's own press.
    void SetShown(bool shown);
    bool Shown() const { return mShown; }
    // Taps the focused object at its centre (a press and a release on the next frame).
    // Returns false with nothing focused.
    bool Press();
    // Taps any object at its centre the same way (a press and a release on the next frame).
    static void Tap(const DisplayObject& target);

    // Everything the ring may visit now, in its order.
    std::vector<DisplayObject*> Candidates() const;

    // Run once a frame by the engine: drops a focus that is no longer reachable and keeps
    // the ring on its object, which may move or scale.
    void Step();

    static constexpr int KEYBOARD_TOUCH_ID = 1000; // the id of a press made by the ring
    static constexpr double MARGIN = 6;            // content units around the object

  private:
    DisplayObject* Move(int step);
    void Focus(DisplayObject* target);
    void PlaceRing(const DisplayObject* target);
    void RemoveRing();

    Stage& mStage;
    ObjectRef<DisplayObject> mFocused; // its Id() stays set while a focus is kept, also once gone
    std::string mFocusedName;          // followed to the visible one of a pair of buttons of this name
    ObjectRef<RoundedRect> mRing;
    bool mShown = false;
};
} // namespace engine
