#include "engine/platform/DeferredAssets.h"

#include <utility>
#include <vector>

namespace engine
{
namespace
{
struct DeferredState
{
    bool arrived = true;
    std::vector<std::pair<std::string, std::function<void()>>> waiting;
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
    auto calls = std::move(state.waiting);
    state.waiting.clear();
    if (!calls.empty() && state.listener)
        state.listener(false);
    for (auto& entry : calls)
        entry.second();
}

bool DeferredAssets::Arrived()
{
    return State().arrived;
}

void DeferredAssets::WhenArrived(const std::string& key, std::function<void()> call)
{
    DeferredState& state = State();
    if (state.arrived)
    {
        call();
        return;
    }
    for (auto& entry : state.waiting)
        if (entry.first == key)
        {
            entry.second = std::move(call);
            return;
        }
    state.waiting.emplace_back(key, std::move(call));
    if (state.waiting.size() == 1 && state.listener)
        state.listener(true);
}

bool DeferredAssets::Waiting()
{
    return !State().waiting.empty();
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
