/*
 * Holds back calls that need late files until those files are in place. A single shared state
 * keeps the arrival flag, the queue and the listener: Expect clears the flag, WhenArrived then
 * queues instead of running, and MarkArrived sets the flag and empties the queue.
 */
#include "engine/platform/DeferredAssets.h"

#include <utility>
#include <vector>

namespace engine
{
namespace
{
struct DeferredState
{
    // Starts true, so without Expect each call runs at once.
    bool arrived = true;
    struct Call
    {
        std::string key;
        DeferredAssets::Wait wait;
        std::function<void()> run;
    };
    std::vector<Call> waiting;
    std::function<void(bool)> listener;
};

DeferredState& State()
{
    static DeferredState state;
    return state;
}
} // namespace

void DeferredAssets::Expect()
{
    State().arrived = false;
}

void DeferredAssets::MarkArrived()
{
    DeferredState& state = State();
    state.arrived = true;
    // A call may ask WhenArrived again (it then runs at once): the list is taken first.
    const bool shown = Waiting();
    auto calls = std::move(state.waiting);
    state.waiting.clear();
    // The listener hears that the waiting is over before the calls run; a queue of quiet calls
    // alone does not notify it.
    if (shown && state.listener)
        state.listener(false);
    for (auto& call : calls)
        call.run();
}

bool DeferredAssets::Arrived()
{
    return State().arrived;
}

void DeferredAssets::WhenArrived(const std::string& key, Wait wait, std::function<void()> call)
{
    DeferredState& state = State();
    if (state.arrived)
    {
        call();
        return;
    }
    const bool wasShown = Waiting();
    bool replaced = false;
    for (auto& entry : state.waiting)
        if (entry.key == key)
        {
            // A replacement keeps the earlier call's place in the queue.
            entry.wait = wait;
            entry.run = std::move(call);
            replaced = true;
            break;
        }
    if (!replaced)
        state.waiting.push_back({key, wait, std::move(call)});
    // Only the step from no shown call to the first is reported: a second Shown key finds wasShown
    // true.
    if (!wasShown && Waiting() && state.listener)
        state.listener(true);
}

bool DeferredAssets::Waiting()
{
    for (const auto& call : State().waiting)
        if (call.wait == Wait::Shown)
            return true;
    return false;
}

void DeferredAssets::SetWaitListener(std::function<void(bool)> listener)
{
    State().listener = std::move(listener);
}

void DeferredAssets::Reset()
{
    State() = DeferredState{};
}
} // namespace engine
