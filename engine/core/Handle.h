#pragma once

#include <cstdint>
#include <functional>

namespace engine
{
// A small handle to a timer, tween or frame listener. The id is never reused, so a handle to
// something that has already finished or been cancelled is stale and Cancel() is a no-op.
class Handle
{
  public:
    Handle() = default;
    Handle(uint64_t id, std::function<void(uint64_t)> cancel) : mId(id), mCancel(std::move(cancel)) {}
    void Cancel()
    {
        if (mId != 0 && mCancel)
            mCancel(mId);
        mId = 0;
    }
    uint64_t Id() const { return mId; }
    explicit operator bool() const { return mId != 0; }

  private:
    uint64_t mId = 0;
    std::function<void(uint64_t)> mCancel;
};

using TimerHandle = Handle;
using TweenHandle = Handle;
using ListenerHandle = Handle;
} // namespace engine
