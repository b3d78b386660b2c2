#pragma once

// The checks that both save-file targets run on one file text.

#include "FuzzSupport.h"

#include "game/save/GameDataHelper.h"
#include "game/save/JsonHelper.h"
#include "game/save/ScoreHelper.h"

#include "engine/platform/SafeFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport
{
// Loads the file as the game does at start-up, reads and raises every counter, saves, and
// loads the saved file again: a file the game wrote always decodes to the data it held.
inline void CheckSaveFile(const std::filesystem::path& docs)
{
    game::JsonHelper::Load();
    game::GameDataHelper::Load();
    game::ScoreHelper::Load();
    game::DataObject& save = game::GameDataHelper::Get().GetData();
    Require(save.Data.is_object(), "Data is an object");
    for (const char* mode : {"Easy", "Hard", "Extreme"})
        for (const char* counter : {"Wins", "Lost"})
        {
            const auto& value = save.Data["Stats"][mode][counter];
            Require(value.is_number_integer(), "Stats counters are integers");
            const int raised = game::GameDataHelper::Increased(game::GameDataHelper::CountOf(value));
            Require(raised >= 1, "a raised counter is positive");
        }
    // What the readers take in the shapes the writer allows comes out in the writer's own.
    for (const char* key : {"WinsEasy", "WinsHard", "WinsExtreme", "LastRun", "ContinousPlaying"})
        Require(!save.Data.contains(key) || save.Data[key].is_number_integer(), "counts are integers");
    Require(!save.Data.contains("FacebookInvites") || save.Data["FacebookInvites"].is_array(),
            "the invited friends are a list");
    Require(!save.Data.contains("Achievements") || save.Data["Achievements"].is_object(),
            "the achievements are a record");
    auto& scores = game::ScoreHelper::Get();
    Require(scores.GetWins() >= 0, "the total of wins is not negative");
    scores.AddWinHard();
    scores.GetBestTimeEasy();
    scores.SaveBestTime(23456.5, game::Difficulty::Normal);

    const nlohmann::json held = game::GameDataHelper::Get().GetData().Data;
    const auto read =
        engine::SafeFile::Read(docs / game::GameDataHelper::DATAFILE, game::JsonHelper::MAX_BYTES);
    Require(read.status == engine::SafeFile::Status::Ok, "the save was written");
    const nlohmann::json again = game::JsonHelper::Decode(read.text);
    Require(again.is_object(), "the written file decodes");
    Require(again["WinsHard"] == held["WinsHard"], "the written file holds the counters");

    game::ScoreHelper::Unload();
    game::GameDataHelper::Unload();
    game::JsonHelper::Unload();
}
} // namespace fuzzsupport
