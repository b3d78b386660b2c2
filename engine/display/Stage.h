#pragma once

#include "engine/display/FontCache.h"
#include "engine/display/Group.h"
#include "engine/display/ObjectRef.h"
#include "engine/input/Touch.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine
{
// The root of the display tree. Two layers: the scene layer (everything the program adds)
// and the overlay layer above it (native alerts), which always draws and hit-tests first.
//
// Touch dispatch: each phase goes to the objects under the point, top-most first: children
// in reverse order, a child's subtree before its parent, a group being a candidate after its
// descendants when one of them contains the point. Objects that are not shown (invisible or
// fully transparent, themselves or through an ancestor) are skipped unless hit-testable (a
// hit-testable group makes its subtree count as shown). A clipping container offers its
// subtree only inside its clip rectangle. The first handler that returns true takes the
// phase. An object can take the focus of a touch (SetFocus): later phases of that touch then
// go to it alone, wherever they are. Handlers may remove objects (also the ones still to be
// offered the phase: they are skipped).
class Stage
{
  public:
    Stage();
    ~Stage();

    Group& Root() { return *mRoot; }
    Group& Overlay() { return *mOverlay; }
    FontCache& GetFontCache() { return mFontCache; }
    // Where ObjectRef resolves its references.
    ObjectTable& Objects() { return mObjects; }

    void SetFocus(int touchId, DisplayObject* object);
    void Dispatch(TouchEvent event);
    // Every object, overlay first, that would be offered a touch at this point, in order.
    std::vector<DisplayObject*> HitList(double x, double y);
    // Every shown object that `keep` accepts and a touch could reach now, in drawing order
    // (scene, then overlay). A full-screen object that takes touches, seen or not (a popup's
    // or an alert's backdrop, also while it fades), drops whatever was drawn before it; a
    // hidden object hides its whole subtree. `content` is the content area's rectangle.
    std::vector<DisplayObject*> Reachable(const Bounds& content,
                                          const std::function<bool(const DisplayObject&)>& keep);

    // Releases objects removed during the frame. Called by the engine at the end of a step.
    void CollectGarbage();
    void Bury(std::unique_ptr<DisplayObject> object);

  private:
    // Declared before the tree, so the fonts stay open and the table stays in place until
    // every object is gone.
    FontCache mFontCache;
    ObjectTable mObjects;
    std::unique_ptr<Group> mTop; // holds root then overlay
    Group* mRoot = nullptr;
    Group* mOverlay = nullptr;
    std::map<int, ObjectRef<DisplayObject>> mFocus; // touch id -> the object that holds it
    std::map<int, TouchEvent> mStarts;
    std::vector<std::unique_ptr<DisplayObject>> mGraveyard;
};
} // namespace engine
