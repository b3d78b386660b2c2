#pragma once

#include "engine/display/Group.h"
#include "engine/display/ImageSheet.h"
#include "engine/input/Touch.h"

#include <functional>
#include <memory>

namespace engine
{
// A push button made of image frames: the default frame, and the "over" frame shown while a
// touch holds it. It takes the focus of a touch that begins on it and reports every phase
// to one callback: Began, Moved, Ended (released on the button) or Cancelled (released
// elsewhere, in which case Ended is not reported). Its size is the default frame's.
class Button : public Group
{
  public:
    using Callback = std::function<void(const TouchEvent&)>;

    // Two frames of a sheet (1-based frame numbers), drawn at width x height.
    Button(std::shared_ptr<const ImageSheet> sheet, int defaultFrame, int overFrame, double width,
           double height, Callback onEvent);

    bool IsPressed() const { return mPressed; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }

  private:
    bool OnTouch(const TouchEvent& e);
    void ShowPressed(bool pressed);
    Callback mOnEvent;
    DisplayObject* mDefault = nullptr;
    DisplayObject* mOver = nullptr;
    bool mPressed = false;
    bool mEnabled = true;
};
} // namespace engine
