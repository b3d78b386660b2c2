#pragma once

#include "engine/display/DisplayObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class ImageSheet;

// A display object holding children; child order is draw order (first is bottom-most).
// The group owns its children.
class Group : public DisplayObject
{
  public:
    Group();
    ~Group() override;

    // Appends the child on top of its siblings and returns it. Use as
    //   auto* img = group->Add(std::make_unique<Image>("images/corner.png", 30, 30));
    template <class T> T* Add(std::unique_ptr<T> child)
    {
        T* raw = child.get();
        Insert(std::unique_ptr<DisplayObject>(std::move(child)));
        return raw;
    }
    // Convenience: construct in place.
    template <class T, class... Args> T* New(Args&&... args)
    {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    DisplayObject* Insert(std::unique_ptr<DisplayObject> child);
    DisplayObject* Insert(size_t index, std::unique_ptr<DisplayObject> child);
    // Moves an existing child of any group into this one, on top (keeps the object alive).
    void Adopt(DisplayObject* child);
    // Takes a child out of the tree without destroying it; ownership goes to the caller.
    std::unique_ptr<DisplayObject> Detach(DisplayObject* child);

    size_t NumChildren() const { return mChildren.size(); }
    DisplayObject* Child(size_t index) const { return mChildren[index].get(); }
    const std::vector<std::unique_ptr<DisplayObject>>& Children() const { return mChildren; }

    // Image mask: the group is drawn only where the mask image is opaque (its alpha is
    // multiplied by the mask's). The mask is centred at (maskX, maskY) in group coordinates
    // and scaled by (maskScaleX, maskScaleY); its size is the image file's size.
    void SetMask(const std::string& imagePath);
    void SetMaskPosition(double x, double y);
    void SetMaskScale(double sx, double sy);
    bool HasMask() const { return !mMaskPath.empty(); }

    double Width() const override;
    double Height() const override;
    Bounds LocalBounds() const override;
    // Like LocalBounds, but only over what is drawn: children that are hidden or fully
    // transparent (and everything inside them) are left out. Empty when nothing shows.
    Bounds ShownLocalBounds() const;
    bool HitLocal(double, double) const override { return false; }
    void Draw(RenderContext& ctx) const override;
    bool IsGroup() const override { return true; }

  protected:
    friend class DisplayObject;
    // Whether the group draws its children only inside its own bounds.
    virtual bool ClipsChildren() const { return false; }

    std::vector<std::unique_ptr<DisplayObject>> mChildren;
    // Areas of children taken out since damage was last collected.
    std::vector<Bounds> mVacated;
    std::string mMaskPath;
    double mMaskX = 0, mMaskY = 0, mMaskScaleX = 1, mMaskScaleY = 1;
};

// A group that clips what it draws to a width x height rectangle centred on its origin.
class Container : public Group
{
  public:
    Container(double width, double height);
    double Width() const override { return mClipW; }
    double Height() const override { return mClipH; }
    Bounds LocalBounds() const override;
    void Draw(RenderContext& ctx) const override;

  protected:
    bool ClipsChildren() const override { return true; }

  private:
    double mClipW, mClipH;
};
} // namespace engine
