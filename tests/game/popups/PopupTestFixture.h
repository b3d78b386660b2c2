/*
 * Gives the popup tests a headless game to run in and helpers to drive it. StartEngine brings up
 * the engine, then the services, then the settings and data modules, and last the popup factories;
 * StopEngine takes them down in the reverse sense. A test shows a popup, lets the opening
 * animation pass with Open, taps objects by their position on screen, then checks the event log or
 * the popup dump. Touches take effect through a frame, so the helpers run one after each touch.
 */
#pragma once

#include "game/controls/SliderControl.h"
#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/media/Sheets.h"
#include "game/media/SoundFactory.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/GameNetworkHelper.h"
#include "game/popups/BasePopupFactory.h"
#include "game/popups/ExtremeModeTutPopup.h"
#include "game/popups/InfoPopupFactory.h"
#include "game/popups/LostPopupFactory.h"
#include "game/popups/PausedPopupFactory.h"
#include "game/popups/TimesUpPopupFactory.h"
#include "game/popups/WonPopupFactory.h"
#include "game/save/GameDataHelper.h"
#include "game/save/JsonHelper.h"
#include "game/save/Settings.h"

#include "services/Services.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace popuptest
{
namespace fs = std::filesystem;

using testsupport::FRAME_MS;

// A headless engine with the generated assets, the shipped settings and every module the popups
// reach, loaded fresh for each test. The device is neither Android nor Apple unless a test says.
class PopupTest : public ::testing::Test
{
  protected:
    void SetUp() override { StartEngine(640, 1136, "Linux"); }

    // May be called again inside a test to get another screen size or platform, since it first
    // stops whatever runs. Each call also takes a new folder, so no save carries over from the
    // engine before.
    void StartEngine(int screenW, int screenH, const std::string& platform)
    {
        StopEngine();
        mEngine.NewFolder();
        mDocs = mEngine.Docs();
        engine::EngineConfig cfg;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.platform = platform;
        mEngine.Start(cfg);
        mServices = services::MakeHeadlessServices();
        // The services stay owned by mServices and only a raw pointer is handed over, which is why
        // StopEngine clears it before the reset.
        services::SetCurrent(mServices.get());

        game::Settings::Load();
        // A failed ASSERT here only leaves StartEngine. Under SetUp gtest then skips the test
        // body, but a test that calls StartEngine itself would run on.
        ASSERT_TRUE(game::Settings::Get().LoadFile(fs::path(QUILLO_SOURCE_DIR) / "settings/settings.json"));
        game::Helper::Load();
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
        game::DeviceHelper::Load();
        game::AnalyticsHelper::Load();
        game::GameNetworkHelper::Load();
        game::SoundFactory::Load();
        game::SoundFactory::Get().LoadSounds();
        game::Sheets::Load();
        ASSERT_TRUE(game::Sheets::Get().LoadAtlases());
        game::BasePopupFactory::Load();
        game::PausedPopupFactory::Load();
        game::WonPopupFactory::Load();
        game::LostPopupFactory::Load();
        game::TimesUpPopupFactory::Load();
        game::InfoPopupFactory::Load();
        game::ExtremeModeTutPopup::Load();
        game::SliderControl::Load();
        // One frame lets start-up work happen and the drain throws away what it logged, so a
        // test's first Log() holds only what came after the start.
        mEngine.Frame();
        mEngine.Drain();
    }

    // Does nothing when no engine runs, so the first StartEngine and a second stop in a row both
    // pass through harmlessly.
    void StopEngine()
    {
        if (!mEngine.Running())
            return;
        // The game-network helper listens to the engine and the services go before the engine.
        game::GameNetworkHelper::Unload();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }

    void TearDown() override { StopEngine(); }

    engine::Engine& Eng() { return *mEngine; }
    game::BasePopupFactory& Factory() { return game::BasePopupFactory::Get(); }
    void Frame() { mEngine.Frame(); }
    void Wait(double ms) { mEngine->Advance(ms); }
    // Reading empties the log: two calls in a row do not return the same entries.
    nlohmann::json Log() { return mEngine.Drain(); }
    nlohmann::json DumpPopups() { return game::BasePopupFactory::Get().DumpPopups(); }

    void Touch(engine::Phase phase, double x, double y)
    {
        // The touch is only queued here; the frame that follows delivers it, so a caller can check
        // the result straight away.
        mEngine->QueueTouch(phase, x, y);
        Frame();
    }
    void Tap(double x, double y)
    {
        Touch(engine::Phase::Began, x, y);
        Touch(engine::Phase::Ended, x, y);
    }
    static engine::Point Centre(const engine::DisplayObject& object)
    {
        // Uses the bounds on screen and not the object's own x and y, which are relative to its
        // parent. With left 100 and width 40 the tap lands at x 120.
        const engine::Bounds b = object.ContentBounds();
        return {b.left + b.width / 2, b.top + b.height / 2};
    }
    void TapObject(const engine::DisplayObject& object)
    {
        const engine::Point c = Centre(object);
        Tap(c.x, c.y);
    }

    // The first descendant of `root` with this engine name, or nullptr.
    static engine::DisplayObject* FindNamed(const engine::DisplayObject* root, const std::string& name)
    {
        if (!root)
            return nullptr;
        if (root->Name() == name)
            return const_cast<engine::DisplayObject*>(root);
        if (!root->IsGroup())
            return nullptr;
        // Searches depth first in child order, so with a repeated name a match deep inside an
        // early child wins over a later sibling.
        for (const auto& child : static_cast<const engine::Group*>(root)->Children())
            if (auto* found = FindNamed(child.get(), name))
                return found;
        return nullptr;
    }

    // How many times the log holds ["sfx", "Button"].
    static int Clicks(const nlohmann::json& log)
    {
        int n = 0;
        // Compares whole entries, so a "sfx" entry with another name or an extra element is not
        // counted.
        for (const auto& entry : log)
            if (entry == nlohmann::json::array({"sfx", "Button"}))
                ++n;
        return n;
    }

    // Lets a popup's opening animation finish, so its buttons sit at their final places.
    void Open() { Wait(game::BasePopupFactory::SHOW_SCALE_MS + 50); }

    // Whether the log holds ["analytics", eventId, null, null].
    static bool HasEvent(const nlohmann::json& log, const std::string& eventId)
    {
        for (const auto& entry : log)
            if (entry == nlohmann::json::array({"analytics", eventId, nullptr, nullptr}))
                return true;
        return false;
    }

    testsupport::TestEngine mEngine{"quillo-popups"};
    fs::path mDocs;
    std::unique_ptr<services::Services> mServices;
};
} // namespace popuptest
