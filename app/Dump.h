#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine
{
class Engine;
}

namespace app
{
// The driver's dump: one line of JSON (no newline) with the members in their fixed order
// t, content, hd, device, scene, menu, game, popups, alert, buttons, music, badge,
// notifications, save, rate, log. Members that do not apply are null. Drains the journal.
std::string DumpState(engine::Engine& engine);

// The save file as it is on disk, parsed; null when absent or not a JSON object.
nlohmann::json ReadSaveFile(const std::filesystem::path& file);

// The first row of table "NSUserDefaults" of the rating database as an object (column name
// to value); null when the file, the table or a row is missing. The database is opened
// read-only and never created.
nlohmann::json ReadRateRow(const std::filesystem::path& file);

// The file names of the two records in the documents folder.
inline constexpr const char* RATE_DATABASE = "dataBase.db";
inline constexpr const char* RATE_TABLE = "NSUserDefaults";
} // namespace app
