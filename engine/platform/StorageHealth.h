#pragma once

#include <functional>
#include <string>

namespace engine
{
// Whether the documents folder keeps what the program writes. Whatever finds that writes do
// not last (a save that fails for lack of space, a folder that cannot be written to, a browser
// store that is full, refused or missing) reports it here with a reason in words for the
// player; the program runs on from memory. The first report is kept: the listener hears it
// once, at once when it is already set, or when it is set later. Later reports change nothing.
class StorageHealth
{
  public:
    static void ReportUnkept(const std::string& reason);
    // Heard once, with the first report's reason. Empty: no listener.
    static void SetListener(std::function<void(const std::string& reason)> listener);
    static bool Unkept();
    static const std::string& Reason();
    // Forgets the report and the listener (a new engine, a test).
    static void Reset();
};
} // namespace engine
