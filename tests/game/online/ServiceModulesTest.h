/*
 * Supplies the fixture for tests of the modules that talk to outside services. StartRun builds the
 * engine, settings, services and modules in that order, and StopRun takes them down in reverse;
 * both can be repeated within a test. Results are read in two places: ServiceLog takes entries out
 * of the engine's journal, and SaveOnDisk parses the save file. What the game network answers is
 * scripted through HeadlessScript, which is shared state that outlasts a run.
 */
#pragma once

#include "game/core/DeviceHelper.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/GameNetworkHelper.h"
#include "game/save/AchievementsFactory.h"
#include "game/save/AppStatsHelper.h"
#include "game/save/GameDataHelper.h"
#include "game/save/JsonHelper.h"
#include "game/save/Settings.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace servicemodules
{
// Runs of the game as far as the outside services go: a headless engine on a documents
// folder that lasts across runs, the shipped settings, the headless service clients and the
// modules that use them. Each StartRun is a new start of the program.
class ServiceModulesTest : public ::testing::Test
{
  protected:
    static constexpr const char* ANDROID_MODEL = "Desktop"; // any model not starting "iP"
    static constexpr const char* APPLE_MODEL = "iPhone";

    void TearDown() override
    {
        StopRun();
        // The script is a single shared object, so a player set here would otherwise still be
        // there in the next test.
        services::HeadlessScript::Get().Reset();
    }

    // A start on day `dayOfYear` of `year` (local date), on an Android or Apple device.
    void StartRun(const std::string& model = ANDROID_MODEL, int year = 2023, int dayOfYear = 100)
    {
        StopRun();
        using namespace std::chrono;
        // Day 1 adds nothing to January 1. Day 100 of 2023 adds 99 days and gives April 10; in a
        // leap year the calendar arithmetic gives April 9.
        const year_month_day date{sys_days{std::chrono::year{year} / January / 1} + days{dayOfYear - 1}};
        engine::EngineConfig cfg;
        cfg.model = model;
        engine::LocalDate local;
        local.year = static_cast<int>(date.year());
        // chrono's month and day convert explicitly to unsigned, not to int, hence the two casts.
        local.month = static_cast<int>(static_cast<unsigned>(date.month()));
        local.day = static_cast<int>(static_cast<unsigned>(date.day()));
        // Noon keeps the date well away from midnight, so running some frames does not change the
        // day.
        local.hour = 12;
        cfg.startLocal = local;
        mEngine.Start(cfg);
        // Confirms that the engine's clock arrived at the day asked for, before anything is
        // loaded.
        ASSERT_EQ(mEngine->GetClock().Local().dayOfYear, dayOfYear);

        game::Settings::Load();
        ASSERT_TRUE(
            game::Settings::Get().LoadFile(std::string(QUILLO_SOURCE_DIR) + "/settings/settings.json"));
        mServices = services::MakeHeadlessServices();
        // Made current before the modules load. The fixture keeps ownership and hands out just a
        // pointer.
        services::SetCurrent(mServices.get());
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
        game::DeviceHelper::Load();
        game::DeviceHelper::Get().Init();
        game::AchievementsFactory::Load();
        game::AnalyticsHelper::Load();
        // Loaded but not initialized: a test that wants the start-up behaviour calls Initialize
        // itself.
        game::GameNetworkHelper::Load();
        game::AppStatsHelper::Load();
    }
    void StopRun()
    {
        // Covers a test that never started a run, and a second call after the run has ended.
        if (!mEngine.Running())
            return;
        // The unloading mirrors the order in StartRun, so a module added there needs its
        // counterpart at the mirrored place here.
        game::AppStatsHelper::Unload();
        game::GameNetworkHelper::Unload();
        game::AnalyticsHelper::Unload();
        game::AchievementsFactory::Unload();
        game::DeviceHelper::Unload();
        game::GameDataHelper::Unload();
        game::JsonHelper::Unload();
        game::Settings::Unload();
        // Cleared before the services are destroyed, so the current pointer never refers to a dead
        // object.
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }

    engine::Engine& Eng() { return *mEngine; }
    void Frames(int n) { mEngine.Frames(n); }
    void SetPlayer(const std::string& aliasOrNone)
    {
        // "none" stands for no player. The setting stays in force across runs until TearDown.
        ASSERT_TRUE(services::HeadlessScript::Get().Set("gamenet", "player " + aliasOrNone));
    }

    // Journal entries of the outside services and alerts since the last call.
    std::vector<nlohmann::json> ServiceLog()
    {
        std::vector<nlohmann::json> out;
        // Drain empties the whole journal: entries of kinds not listed below are dropped for good,
        // not kept for a later call.
        for (auto& e : mEngine.Drain())
            if (e.is_array() && !e.empty() &&
                (e[0] == "gamenet" || e[0] == "facebook" || e[0] == "analytics" || e[0] == "tag" ||
                 e[0] == "alert" || e[0] == "alert-cancel"))
                out.push_back(e);
        return out;
    }

    std::filesystem::path SaveFile() const { return Docs() / game::GameDataHelper::DATAFILE; }
    // The temporary stream closes at the end of the statement, so the text is on disk when the
    // call returns. Earlier content is replaced.
    void WriteSave(const std::string& text) { std::ofstream(SaveFile(), std::ios::binary) << text; }
    std::string SaveText() const
    {
        std::ifstream in(SaveFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    nlohmann::json SaveOnDisk() const
    {
        const auto text = SaveText();
        // A missing or empty save reads as null; malformed text makes parse throw, which fails the
        // test.
        return text.empty() ? nlohmann::json(nullptr) : nlohmann::json::parse(text);
    }
    const std::filesystem::path& Docs() const { return mEngine.Docs(); }

    // Identifiers of the shipped settings.
    static std::string Id(const std::string& key, bool android)
    {
        // SocialKing on Android is looked up as "gamenet.achievements.SocialKing.android".
        return game::Settings::Get().String("gamenet.achievements." + key +
                                            (android ? ".android" : ".apple"));
    }
    static std::string Board(const std::string& name)
    {
        return game::Settings::Get().String("gamenet.leaderboards." + name);
    }

  private:
    // Declared before mServices and therefore destroyed after it.
    testsupport::TestEngine mEngine{"quillo-svcmod"};
    std::unique_ptr<services::Services> mServices;
};
} // namespace servicemodules
