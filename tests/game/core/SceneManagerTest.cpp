/*
 * Checks how the scene manager replaces one scene with another: the order of building and
 * destroying, the clean-up of what a scene started, and the layer the scenes live in. The fixture
 * installs factories that make recording scenes, and these write each build and destroy into a
 * shared log that the tests compare. A replaced scene is only marked as removed at first, so tests
 * advance the engine by a frame before they count the layer's children.
 */
#include "game/core/SceneManager.h"

#include "game/core/SystemTestEngine.h"

#include "game/core/Constants.h"
#include "game/core/PlaceholderScene.h"

#include "engine/display/Shapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using game::Scene;
using game::SceneManager;

// A scene that records what happened to the scene before it while it was being built.
class RecordingScene : public Scene
{
  public:
    RecordingScene(const char* kind, std::vector<std::string>& log) : mKind(kind), mLog(log)
    {
        // While a factory is running, the manager still reports the old scene, and that is how the
        // log can tell a switch from a first build.
        const Scene* previous = SceneManager::Get().CurrentScene();
        mLog.push_back(std::string("build ") + kind + (previous ? " over a live scene" : " alone"));
        // Gives the scene a child, which a test below uses as the owner of a timer.
        New<engine::Rect>(10, 10);
    }
    const char* Kind() const override { return mKind; }

  protected:
    void OnDestroy() override { mLog.push_back(std::string("destroy ") + mKind); }

  private:
    const char* mKind;
    // Refers to the fixture's log, so entries from successive scenes land in one list in the order
    // they happened.
    std::vector<std::string>& mLog;
};

class SceneManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The engine is a member and so exists before SetUp runs; the manager is loaded onto it
        // and, in TearDown, unloaded before it is destroyed.
        SceneManager::Load();
        auto& manager = SceneManager::Get();
        manager.menuFactory = [this] { return std::make_unique<RecordingScene>("menu", mLog); };
        manager.gameFactory = [this](game::Difficulty difficulty)
        {
            mDifficulties.push_back(difficulty);
            return std::make_unique<RecordingScene>("game", mLog);
        };
    }
    void TearDown() override { SceneManager::Unload(); }
    SceneManager& Manager() { return SceneManager::Get(); }
    std::string SceneKind() { return Manager().CurrentScene() ? Manager().CurrentScene()->Kind() : "none"; }

    systemtest::TestEngine mEngine;
    std::vector<std::string> mLog;
    std::vector<game::Difficulty> mDifficulties;
};

TEST_F(SceneManagerTest, FirstMenuSceneDestroysNothing)
{
    EXPECT_EQ(Manager().CurrentScene(), nullptr);
    EXPECT_EQ(SceneKind(), "none");
    Manager().CreateMenuScene();
    EXPECT_EQ(mLog, (std::vector<std::string>{"build menu alone"}));
    ASSERT_NE(Manager().CurrentScene(), nullptr);
    EXPECT_EQ(SceneKind(), "menu");
}

TEST_F(SceneManagerTest, SwitchBuildsTheNewSceneBeforeDestroyingTheOld)
{
    Manager().CreateMenuScene();
    // Valid only until the engine advances: the switch marks this scene as removed, and the end of
    // the frame frees it.
    Scene* menu = Manager().CurrentScene();
    Manager().CreateGameScene(game::DIFFICULTY_HARD);
    Scene* match = Manager().CurrentScene();
    EXPECT_EQ(mLog,
              (std::vector<std::string>{"build menu alone", "build game over a live scene", "destroy menu"}));
    EXPECT_EQ(mDifficulties, std::vector<game::Difficulty>{game::DIFFICULTY_HARD});
    EXPECT_NE(match, menu);
    EXPECT_TRUE(menu->IsRemoved()); // freed only at the end of the frame
    EXPECT_FALSE(match->IsRemoved());
    EXPECT_EQ(SceneKind(), "game");
    mEngine->Advance(20);
    EXPECT_EQ(Manager().SceneLayer().NumChildren(), 1u);
    EXPECT_EQ(Manager().SceneLayer().Child(0), match);
}

TEST_F(SceneManagerTest, EverySwitchMakesANewSceneObject)
{
    // Ids are compared rather than addresses, because a new scene may be given the memory of one
    // that was freed.
    std::vector<uint64_t> ids;
    for (int i = 0; i < 3; ++i)
    {
        Manager().CreateMenuScene();
        ids.push_back(Manager().CurrentScene()->Id());
        Manager().CreateGameScene(game::DIFFICULTY_NORMAL);
        ids.push_back(Manager().CurrentScene()->Id());
        mEngine->Advance(20);
    }
    for (size_t i = 1; i < ids.size(); ++i)
        EXPECT_NE(ids[i], ids[i - 1]);
    EXPECT_EQ(Manager().SceneLayer().NumChildren(), 1u);
}

TEST_F(SceneManagerTest, DestroyingASceneEndsWhatItStarted)
{
    Manager().CreateMenuScene();
    Scene* menu = Manager().CurrentScene();
    int fired = 0;
    // The timer belongs to a child of the scene and the frame listener to the scene itself, so the
    // clean-up has to reach both levels.
    mEngine->GetTimers().After(
        100, [&] { ++fired; }, menu->Child(0));
    mEngine->GetFrameListeners().Add([&] { ++fired; }, menu);
    Manager().CreateGameScene(game::DIFFICULTY_NORMAL);
    // Well past the timer's 100 ms, so a timer that had outlived its owner would have fired.
    mEngine->Advance(500);
    EXPECT_EQ(fired, 0);
    const auto stats = mEngine->Stats();
    // Zero counts show that the entries are gone, not merely silent.
    EXPECT_EQ(stats.timers, 0u);
    EXPECT_EQ(stats.frameListeners, 0u);
}

TEST_F(SceneManagerTest, ScenesStayBelowObjectsAddedToTheRootLater)
{
    Manager().CreateMenuScene();
    // Added between two scenes. The second one goes into the scene layer, which stays the root's
    // first child, and so does not cover the popup.
    auto* popup = mEngine->Root().New<engine::Rect>(50, 50);
    Manager().CreateGameScene(game::DIFFICULTY_EXTREME);
    auto& root = mEngine->Root();
    ASSERT_GE(root.NumChildren(), 2u);
    EXPECT_EQ(root.Child(0), &Manager().SceneLayer());
    EXPECT_EQ(root.Child(root.NumChildren() - 1), popup);
}

TEST_F(SceneManagerTest, WithoutSceneModulesTheMenuIsAPlaceholderAndNoMatchStarts)
{
    // Loading again gives a manager without the factories set in SetUp.
    SceneManager::Load();
    Manager().CreateMenuScene();
    ASSERT_NE(Manager().CurrentScene(), nullptr);
    EXPECT_NE(dynamic_cast<game::PlaceholderScene*>(Manager().CurrentScene()), nullptr);
    EXPECT_STREQ(Manager().CurrentScene()->Kind(), "menu");
    Scene* menu = Manager().CurrentScene();
    // With no game factory the call leaves the menu current and alive, rather than destroying it
    // with nothing to take its place.
    Manager().CreateGameScene(game::DIFFICULTY_NORMAL);
    EXPECT_EQ(Manager().CurrentScene(), menu);
    EXPECT_FALSE(menu->IsRemoved());
}

TEST_F(SceneManagerTest, ALoneDestroyLeavesNoSceneToReport)
{
    Manager().CreateMenuScene();
    Manager().DestoryCurrentScene();
    mEngine->Advance(20);
    EXPECT_EQ(Manager().CurrentScene(), nullptr);
    EXPECT_EQ(SceneKind(), "none");
    Manager().DestoryCurrentScene(); // nothing left to destroy
    Manager().CreateMenuScene();
    // "alone" shows that the new menu saw no previous scene while it was being built.
    EXPECT_EQ(mLog.back(), "build menu alone");
}
} // namespace
