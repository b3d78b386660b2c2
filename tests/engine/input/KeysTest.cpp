/*
 * Key events go to the listeners from the newest to the oldest until one returns true, and
 * Dispatch reports whether that happened. Key names given in any case are brought to one spelling,
 * while unknown or empty ones give no value.
 */
#include "engine/input/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine
{
namespace
{
TEST(KeysTest, NewestListenerFirstAndTheFirstToTakeItStops)
{
    Keys keys;
    std::vector<std::string> seen;
    const int game = keys.Subscribe(
        [&](const KeyEvent& e)
        {
            seen.push_back("game " + e.name);
            return true;
        });
    // Declared before the call because the lambda needs the id that Subscribe returns only
    // afterwards; it is set by the time a key arrives.
    int screen = 0;
    screen = keys.Subscribe(
        [&](const KeyEvent& e)
        {
            seen.push_back("screen " + e.name);
            // A listener that leaves while it runs, and does not take the key.
            keys.Unsubscribe(screen);
            return false;
        });
    // On Tab, screen leaves and declines, so game still hears the same key. Return then finds game
    // alone.
    EXPECT_TRUE(keys.Dispatch(KeyEvent{KeyPhase::Pressed, "Tab", false, false}));
    EXPECT_TRUE(keys.Dispatch(KeyEvent{KeyPhase::Pressed, "Return", false, false}));
    EXPECT_EQ(seen, (std::vector<std::string>{"screen Tab", "game Tab", "game Return"}));
    keys.Unsubscribe(game);
    EXPECT_FALSE(keys.Dispatch(KeyEvent{KeyPhase::Pressed, "Tab", false, false}));
}

TEST(KeysTest, NamesAreSdlsInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Escape", "Escape"}, {"escape", "Escape"}, {"RETURN", "Return"}, {"space", "Space"},
        {"Left", "Left"},     {"F11", "F11"},       {"tab", "Tab"},
    };
    for (const auto& [given, canonical] : cases)
        EXPECT_EQ(Keys::CanonicalName(given), std::optional<std::string>(canonical)) << given;
    EXPECT_EQ(Keys::CanonicalName("Sideways"), std::nullopt);
    EXPECT_EQ(Keys::CanonicalName(""), std::nullopt);
}
} // namespace
} // namespace engine
