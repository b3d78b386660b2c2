#include "engine/ui/Button.h"

#include "engine/core/Runtime.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"

namespace engine
{
namespace
{
std::unique_ptr<Image> FrameImage(const std::shared_ptr<const ImageSheet>& sheet, int frame, double w,
                                  double h)
{
    auto img = std::make_unique<Image>(sheet, frame);
    // A frame shown at another size than its own is scaled, so trimmed frames keep their
    // placement.
    if (img->Width() > 0 && img->Height() > 0)
        img->SetScale(w / img->Width(), h / img->Height());
    return img;
}
} // namespace

Button::Button(std::shared_ptr<const ImageSheet> sheet, int defaultFrame, int overFrame, double width,
               double height, Callback onEvent)
    : mOnEvent(std::move(onEvent))
{
    mDefault = Add(FrameImage(sheet, defaultFrame, width, height));
    mOver = Add(FrameImage(sheet, overFrame, width, height));
    mOver->SetVisible(false);
    SetTouchHandler([this](const TouchEvent& e) { return OnTouch(e); });
    SetFocusable(true);
}

void Button::ShowPressed(bool pressed)
{
    mDefault->SetVisible(!pressed);
    mOver->SetVisible(pressed);
}

bool Button::OnTouch(const TouchEvent& e)
{
    if (!mEnabled && !mPressed)
        return false;
    TouchEvent out = e;
    out.target = this;
    switch (e.phase)
    {
    case Phase::Began:
        mPressed = true;
        if (HasCurrent())
            Current().GetStage().SetFocus(e.id, this);
        ShowPressed(true);
        break;
    case Phase::Moved:
        if (!mPressed)
            return false;
        // The over frame follows the finger: shown while it is on the button.
        ShowPressed(ContentBounds().Contains(e.x, e.y));
        break;
    case Phase::Ended:
    case Phase::Cancelled:
        if (!mPressed)
            return false;
        mPressed = false;
        ShowPressed(false);
        if (HasCurrent())
            Current().GetStage().SetFocus(e.id, nullptr);
        if (e.phase == Phase::Ended && !ContentBounds().Contains(e.x, e.y))
            out.phase = Phase::Cancelled;
        break;
    }
    // The callback may remove or even free this button: copy it and touch no member after.
    Callback cb = mOnEvent;
    if (cb)
        cb(out);
    return true;
}
} // namespace engine
