/*
 * Holds one process-wide record of the first storage failure and passes its reason to a listener
 * once, whichever of the two arrives first.
 */
#include "StorageHealth.h"

#include <utility>

namespace engine
{
namespace
{
struct State
{
    bool unkept = false;
    bool heard = false;
    std::string reason;
    std::function<void(const std::string&)> listener;
};

State& Shared()
{
    static State state;
    return state;
}

void TellOnce()
{
    State& s = Shared();
    if (!s.unkept || s.heard || !s.listener)
        return;
    // Set before the call, so a listener that installs another one from inside it does not start a
    // second telling.
    s.heard = true;
    // A copy: the listener may set another one or reset the state.
    auto listener = s.listener;
    listener(s.reason);
}
} // namespace

void StorageHealth::ReportUnkept(const std::string& reason)
{
    State& s = Shared();
    if (s.unkept)
        return;
    s.unkept = true;
    s.reason = reason;
    TellOnce();
}

void StorageHealth::SetListener(std::function<void(const std::string& reason)> listener)
{
    Shared().listener = std::move(listener);
    // After a report was heard, a replacement listener stays silent until Reset and a new report.
    TellOnce();
}

bool StorageHealth::Unkept()
{
    return Shared().unkept;
}

const std::string& StorageHealth::Reason()
{
    return Shared().reason;
}

void StorageHealth::Reset()
{
    Shared() = State{};
}
} // namespace engine
