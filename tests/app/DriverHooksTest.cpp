/*
 * Checks the hooks through which the driver reads the current scene and commands a match. The
 * fixture starts an engine, loads the scene manager and gives it factories for a small test scene,
 * so each dump member can be read as scenes come and go. A second test calls the board commands
 * with no match, then overwrites hooks and restores them with Reset.
 */
#include "app/DriverHooks.h"

#include "game/core/SceneManager.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using game::SceneManager;

class DumpingScene : public game::Scene
{
  public:
    // Keeps the pointer and not a copy of the text, so the string must outlive the scene; the
    // literals passed here do.
    explicit DumpingScene(const char* kind) : mKind(kind) {}
    const char* Kind() const override { return mKind; }
    nlohmann::json Dump() const override { return {{"of", mKind}}; }

  private:
    const char* mKind;
};

class DriverHooksTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mEngine.Start();
        SceneManager::Load();
        // Set after Load, so that CreateMenuScene and CreateGameScene build test scenes whose
        // dumps are known in advance.
        SceneManager::Get().menuFactory = [] { return std::make_unique<DumpingScene>("menu"); };
        SceneManager::Get().gameFactory = [](auto) { return std::make_unique<DumpingScene>("game"); };
    }
    void TearDown() override
    {
        SceneManager::Unload();
        mEngine.Stop();
    }
    // Calls the hook afresh each time, so the result follows the scene of that moment; at() throws
    // for an unregistered name.
    nlohmann::json Member(const std::string& name) { return app::DriverHooks::Get().members.at(name)(); }

    testsupport::TestEngine mEngine{"quillo-hooks"};
};

TEST_F(DriverHooksTest, SceneMembersShowOnlyTheCurrentScene)
{
    for (const char* name : {"scene", "menu", "game"})
        EXPECT_TRUE(Member(name).is_null()) << name;
    SceneManager::Get().CreateMenuScene();
    EXPECT_EQ(Member("scene"), "menu");
    EXPECT_EQ(Member("menu"), nlohmann::json({{"of", "menu"}}));
    EXPECT_TRUE(Member("game").is_null());
    SceneManager::Get().CreateGameScene(game::DIFFICULTY_EASY);
    EXPECT_EQ(Member("scene"), "game");
    EXPECT_TRUE(Member("menu").is_null()); // the menu is still freed at the end of the frame
    // The match's member is the board adapter's reading of a real match, which this scene
    // of the kind "game" is not; the scene tests and the scripts read a real one.
    EXPECT_TRUE(Member("game").is_null());
    SceneManager::Get().DestoryCurrentScene();
    EXPECT_TRUE(Member("scene").is_null());
}

TEST_F(DriverHooksTest, BoardCommandsWithoutAMatchRefuseAndResetUndoesAReplacement)
{
    auto& hooks = app::DriverHooks::Get();
    EXPECT_EQ(hooks.lineCenter(1).Message(), "no match on screen");
    EXPECT_EQ(hooks.position("", "").Message(), "no match on screen");
    EXPECT_EQ(hooks.turnComputer().Message(), "no match on screen");
    hooks.members["scene"] = [] { return nlohmann::json("replaced"); };
    hooks.turnComputer = nullptr;
    hooks.Reset();
    // No scene exists in this test, so null shows that the original reader is back in place of
    // "replaced".
    EXPECT_TRUE(Member("scene").is_null());
    ASSERT_TRUE(hooks.turnComputer);
}
} // namespace
