#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine
{
class DamageRegion;
class Group;
class ObjectTable;
class RenderContext;
struct Transform;

// Base of everything on screen. Positions are in the parent's coordinates (content units at
// the stage). An unanchored image, shape or text is positioned by its centre (anchor 0.5,
// 0.5); a group by its own origin, whatever its anchor. Objects are owned by their parent
// group; RemoveSelf() takes an object (and its subtree) off the screen at once and frees it
// at the end of the frame, cancelling every tween, timer and frame listener bound to it.
class DisplayObject
{
  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    uint64_t Id() const { return mId; }

    double X() const { return mX; }
    double Y() const { return mY; }
    void SetX(double x) { Assign(mX, x); }
    void SetY(double y) { Assign(mY, y); }
    void SetPosition(double x, double y)
    {
        Assign(mX, x);
        Assign(mY, y);
    }
    double XScale() const { return mXScale; }
    double YScale() const { return mYScale; }
    void SetXScale(double s) { Assign(mXScale, s); }
    void SetYScale(double s) { Assign(mYScale, s); }
    void SetScale(double sx, double sy)
    {
        Assign(mXScale, sx);
        Assign(mYScale, sy);
    }
    double Alpha() const { return mAlpha; }
    void SetAlpha(double a) { Assign(mAlpha, a); }
    bool IsVisible() const { return mVisible; }
    void SetVisible(bool v) { Assign(mVisible, v); }

    // Anchor in [0, 1] on each axis: which point of the object its position refers to.
    // Ignored by groups (their position is always their origin).
    double AnchorX() const { return mAnchorX; }
    double AnchorY() const { return mAnchorY; }
    void SetAnchor(double ax, double ay)
    {
        Assign(mAnchorX, ax);
        Assign(mAnchorY, ay);
    }

    // Multiplied into the object's colours when drawn, 0-255 per channel.
    void SetTint(int r, int g, int b) { Assign(mTint, Color{r, g, b, 255}); }
    Color Tint() const { return mTint; }

    // Unscaled size in the object's own units. A group's is the size of its children's bounds.
    virtual double Width() const { return mWidth; }
    virtual double Height() const { return mHeight; }

    // The object's own rectangle in its local coordinates (before its position and scale).
    virtual Bounds LocalBounds() const;
    // Where the object is on screen, in content units, taking every ancestor into account.
    Bounds ContentBounds() const;
    Point LocalToContent(double x, double y) const;
    Point ContentToLocal(double x, double y) const;

    Group* Parent() const { return mParent; }
    // True while the object and all its ancestors are visible and not fully transparent.
    bool IsShownOnScreen() const;
    // True once RemoveSelf() has run on this object or an ancestor.
    bool IsRemoved() const { return mRemoved; }
    void RemoveSelf();

    // Touch. The handler returns true when it took the phase; an untaken phase goes on to
    // the object below. Invisible objects and fully transparent ones are not hit unless
    // SetHitTestable(true) was called (an invisible rectangle that still takes touches).
    void SetTouchHandler(TouchHandler handler) { mTouchHandler = std::move(handler); }
    const TouchHandler& GetTouchHandler() const { return mTouchHandler; }
    void SetHitTestable(bool hitTestable) { mHitTestable = hitTestable; }
    bool IsHitTestable() const { return mHitTestable; }
    // Whether a point in local coordinates lies on the object itself (not its children).
    virtual bool HitLocal(double lx, double ly) const;

    // Whether the keyboard's focus ring may stop on this object (buttons and the like); a
    // focused object is pressed with a touch at its centre.
    void SetFocusable(bool focusable) { mFocusable = focusable; }
    bool IsFocusable() const { return mFocusable; }

    // A free-form name, used by tools (the headless driver finds buttons by it).
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& Name() const { return mName; }

    virtual void Draw(RenderContext& ctx) const;
    virtual bool IsGroup() const { return false; }

    // Counts the changes to anything a display object draws, in every display tree of the
    // process: a position, a colour, a text, a child added or taken away. Setting a value
    // it already has is no change. A renderer that remembers the count of the frame it last
    // drew knows, when the count is the same, that drawing again would give that frame.
    static uint64_t DrawRevision() { return sDrawRevision; }

    // Damage: every change to what an object draws marks the screen area it covered when
    // damage was last collected and the area it covers now. This walks the tree under `top`
    // (a tree's top-most group, drawn at the identity transform) along the changed objects
    // only, adds both areas of every changed object to `out` in content units, and remembers
    // the new ones. Objects that did not change cost nothing.
    static void CollectDamage(DisplayObject& top, DamageRegion& out);
    // The area (content units) the object and its subtree covered at the last collection;
    // empty when it drew nothing.
    const Bounds& CoveredArea() const { return mCovered; }

  protected:
    void SetSize(double w, double h)
    {
        Assign(mWidth, w);
        Assign(mHeight, h);
    }
    // For subclasses: stores `value` in a field that affects drawing, noting the change.
    template <class T> void Assign(T& field, const T& value)
    {
        if (!(field == value))
        {
            field = value;
            NoteDrawChange();
        }
    }
    // Something this object draws changed (its own look, or for a group what it does to its
    // children): the object's old and new areas are damaged.
    void NoteDrawChange()
    {
        ++sDrawRevision;
        MarkChanged();
    }
    // The rectangle (local coordinates) the object's own drawing stays within; by default its
    // bounds. Damage adds a margin for edge smoothing on top.
    virtual Bounds DrawnBounds() const { return LocalBounds(); }

  private:
    friend class Group;
    friend class ObjectTable;
    void MarkRemoved();
    void MarkChanged();
    // Tells the ancestors that something below them changed.
    void MarkAncestors();
    Bounds Collect(const Transform& parent, const Bounds& clip, bool forced, bool hidden, DamageRegion& out);

    inline static uint64_t sDrawRevision = 0;
    uint64_t mId;
    double mX = 0, mY = 0;
    double mXScale = 1, mYScale = 1;
    double mAlpha = 1;
    bool mVisible = true;
    double mAnchorX = 0.5, mAnchorY = 0.5;
    Color mTint;
    double mWidth = 0, mHeight = 0;
    Group* mParent = nullptr;
    // Where weak references find this object (see ObjectRef); null until one is made.
    ObjectTable* mTable = nullptr;
    uint32_t mSlot = 0;
    bool mRemoved = false;
    bool mHitTestable = false;
    bool mFocusable = false;
    TouchHandler mTouchHandler;
    std::string mName;
    // Damage bookkeeping: what changed since the last collection, and what was covered then.
    bool mChanged = true;
    bool mChildChanged = false;
    Bounds mCovered;
};
} // namespace engine
