#pragma once

#include "services/local/OverlayPanel.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Text;
}

namespace services
{
// Choosing the alias of the local game network's player: a text field typed into with an
// on-screen keyboard (letters, digits, "-" and "_", a case switch and backspace), then
// "OK" or "Cancel". The engine's touch input is all it needs, so it works with a mouse in
// the window and with synthetic touches in tests.
class AliasEntryPanel : public OverlayPanel
{
  public:
    static constexpr size_t MAX_LENGTH = 16;
    // `done` gets the alias, or nothing when cancelled; the panel removes itself first.
    AliasEntryPanel(const std::string& initial, std::function<void(std::optional<std::string>)> done);

    const std::string& Alias() const { return mAlias; }
    // What a key press does, also for tests: one character, or "back", "case".
    void Press(const std::string& key);

    // Keeps the characters an alias may have, at most MAX_LENGTH of them.
    static std::string Sanitise(const std::string& text);

  private:
    void Refresh();
    void Finish(bool ok);

    std::string mAlias;
    bool mUpper = false;
    engine::Text* mField = nullptr;
    std::vector<std::pair<engine::Text*, char>> mLetterKeys;
    std::function<void(std::optional<std::string>)> mDone;
};
} // namespace services
