#pragma once

#include "app/BoardAdapter.h"
#include "app/Modules.h"
#include "game/core/DeviceHelper.h"
#include "game/core/SceneManager.h"
#include "game/game/GameBoard.h"
#include "game/game/Layout.h"
#include "game/media/Sheets.h"
#include "game/media/SoundFactory.h"
#include "game/popups/BasePopupFactory.h"
#include "game/save/GameDataHelper.h"
#include "game/save/Settings.h"
#include "game/scenes/GameScene.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace scenetest
{
namespace fs = std::filesystem;
using namespace game;

using testsupport::FRAME_MS;

// The whole game's modules on a headless engine, as start-up leaves them, with the menu
// shown. Tests start matches through SceneManager, as the main screen does.
class SceneTest : public ::testing::Test
{
  protected:
    struct Device
    {
        int width = 640, height = 1136; // screen pixels
        std::string model = "Desktop";  // "iPhone" makes an Apple device
    };

    void SetUp() override { StartEngine(Device{}); }
    void TearDown() override { StopEngine(); }

    // `save` is written as the save file before anything reads it.
    void StartEngine(const Device& device, const nlohmann::json& save = nullptr)
    {
        StopEngine();
        mEngine.NewFolder();
        mDocs = mEngine.Docs();
        if (!save.is_null())
            std::ofstream(mDocs / GameDataHelper::DATAFILE) << save.dump();

        engine::EngineConfig cfg;
        cfg.screenWidth = device.width;
        cfg.screenHeight = device.height;
        cfg.model = device.model;
        cfg.seed = 7;
        mEngine.Start(cfg);
        services::HeadlessScript::Get().Reset();
        mServices = services::MakeHeadlessServices();
        services::SetCurrent(mServices.get());

        Settings::Load();
        ASSERT_TRUE(Settings::Get().LoadFile(fs::path(QUILLO_SOURCE_DIR) / "settings/settings.json"));
        app::LoadModules();
        Sheets::Load();
        ASSERT_TRUE(Sheets::Get().LoadAtlases());
        DeviceHelper::Get().Init();
        SoundFactory::Get().LoadSounds();
        SceneManager::Get().CreateMenuScene();
        Frame();
        Log();
    }

    void StopEngine()
    {
        if (!mEngine.Running())
            return;
        app::UnloadModules();
        Sheets::Unload();
        Settings::Unload();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }

    // A match as the main screen starts it; returns the new current scene.
    GameScene& StartMatch(Difficulty difficulty)
    {
        SceneManager::Get().CreateGameScene(difficulty);
        GameScene* scene = GameScene::Current();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }

    engine::Engine& Eng() { return *mEngine; }
    double Now() const { return mEngine->GetClock().NowMs(); }
    void Frame() { mEngine.Frame(); }
    void Wait(double ms) { mEngine->Advance(ms); }
    nlohmann::json Log() { return mEngine.Drain(); }
    nlohmann::json Dump() { return app::BoardAdapter::Dump(); }
    std::vector<Popup*> Popups() { return BasePopupFactory::Get().OpenPopups(); }
    nlohmann::json& Data() { return GameDataHelper::Get().GetData().Data; }
    nlohmann::json SavedFile()
    {
        std::ifstream in(mDocs / GameDataHelper::DATAFILE);
        if (!in)
            return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    void Touch(engine::Phase phase, double x, double y)
    {
        mEngine->QueueTouch(phase, x, y);
        Frame();
    }
    void Tap(double x, double y)
    {
        Touch(engine::Phase::Began, x, y);
        Touch(engine::Phase::Ended, x, y);
    }
    void TapLine(GameScene& scene, int moveId)
    {
        ASSERT_NE(scene.View(), nullptr);
        const auto centre = scene.View()->LineTouchCentre(moveId);
        ASSERT_TRUE(centre.has_value()) << moveId;
        Tap(centre->x, centre->y);
    }
    // Taps the top-most shown object of that engine name (pause, resume, playagain, ...).
    void TapNamed(const std::string& name)
    {
        engine::DisplayObject* found = nullptr;
        FindNamed(&mEngine->Root(), name, found);
        ASSERT_NE(found, nullptr) << name;
        const engine::Bounds b = found->ContentBounds();
        Tap(b.left + b.width / 2, b.top + b.height / 2);
    }
    static void FindNamed(engine::DisplayObject* object, const std::string& name,
                          engine::DisplayObject*& found)
    {
        if (object->IsRemoved() || !object->IsShownOnScreen())
            return;
        if (object->Name() == name)
            found = object;
        if (object->IsGroup())
            for (const auto& child : static_cast<engine::Group*>(object)->Children())
                FindNamed(child.get(), name, found);
    }

    // The entries of a journal of one kind ("analytics", "tag", "gamenet", ...).
    static std::vector<nlohmann::json> Entries(const nlohmann::json& log, const std::string& kind)
    {
        return testsupport::TestEngine::Entries(log, kind);
    }

    int Stat(const char* mode, const char* counter) { return Data()["Stats"][mode][counter].get<int>(); }

    // A position with every line drawn except `open` (move ids), and every box that has its
    // four sides credited in turn to the player and the computer until `playerBoxes` are the
    // player's; the others go to the computer. The boxes beside `open` lines stay uncredited.
    struct Position
    {
        std::string lines, boxes;
    };
    static Position AllDrawnBut(const GameBoard& board, const std::vector<int>& open, int playerBoxes)
    {
        Position p;
        p.lines.assign(static_cast<size_t>(board.Model().LineCount()), 'P');
        for (int id : open)
            p.lines[static_cast<size_t>(id - 1)] = '.';
        const auto drawn = [&](int ax, int ay, int bx, int by)
        { return p.lines[static_cast<size_t>(board.Model().LineBetween(ax, ay, bx, by) - 1)] != '.'; };
        const int across = board.Model().XCount(), down = board.Model().YCount();
        p.boxes.assign(static_cast<size_t>(across * down), '.');
        int given = 0;
        for (int y = 1; y <= down; ++y)
            for (int x = 1; x <= across; ++x)
                if (drawn(x, y, x + 1, y) && drawn(x, y + 1, x + 1, y + 1) && drawn(x, y, x, y + 1) &&
                    drawn(x + 1, y, x + 1, y + 1))
                    p.boxes[static_cast<size_t>((y - 1) * across + (x - 1))] =
                        given++ < playerBoxes ? 'P' : 'C';
        return p;
    }

  public:
    // The move id of the line between two corners.
    static int LineId(const GameBoard& board, int ax, int ay, int bx, int by)
    {
        return board.Model().LineBetween(ax, ay, bx, by);
    }

  protected:
    testsupport::TestEngine mEngine{"quillo-scene"};
    fs::path mDocs;
    std::unique_ptr<services::Services> mServices;
};
} // namespace scenetest
