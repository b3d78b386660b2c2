#include "app/Application.h"
#include "app/Config.h"

#include "ScriptedRunConfig.h"
#include "support/DumpSchema.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Plays the driver scripts of tests/e2e/ on the whole program, headless. Besides the
// commands, a script states what it expects in comment lines the driver skips; each applies
// to the latest dump above it:
//   #> /json/pointer VALUE     the member at the pointer equals the JSON value (absent = null)
//   #> log has ENTRY           the dump's log holds the entry (a JSON array)
//   #> log lacks KIND          the dump's log holds no entry of that kind ("analytics", ...)
// "@OUT@" in a script stands for the folder the screenshots go to (e2e/ beside the build's
// assets). Every dump must also keep the shape that the project's dump checker knows.
namespace
{
fs::path ScriptDir()
{
    return fs::path(QUILLO_SOURCE_DIR) / "tests" / "e2e";
}
fs::path OutputDir()
{
    return fs::path(QUILLO_ASSET_DIR) / ".." / "e2e";
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Scripts()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ScriptDir(), ec))
        if (entry.path().extension() == ".txt")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Expectation
{
    int line = 0;  // in the script
    int dump = -1; // index of the dump it applies to
    std::string text;
};

class MatchScriptsTest : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override { fs::create_directories(OutputDir()); }

    void Check(const Expectation& e, const nlohmann::json& dump)
    {
        SCOPED_TRACE("script line " + std::to_string(e.line) + ": " + e.text);
        std::istringstream words(e.text);
        std::string first;
        words >> first;
        std::string rest;
        std::getline(words, rest);
        if (first == "log")
        {
            std::istringstream parts(rest);
            std::string verb;
            parts >> verb;
            std::string value;
            std::getline(parts, value);
            const auto& log = dump["log"];
            if (verb == "has")
            {
                const auto entry = nlohmann::json::parse(value);
                EXPECT_NE(std::find(log.begin(), log.end(), entry), log.end()) << log;
            }
            else if (verb == "lacks")
            {
                const auto kind = nlohmann::json::parse(value);
                for (const auto& entry : log)
                    EXPECT_NE(entry[0], kind) << entry;
            }
            else
                ADD_FAILURE() << "unknown log check";
            return;
        }
        const nlohmann::json::json_pointer pointer(first);
        const nlohmann::json expected = nlohmann::json::parse(rest);
        const nlohmann::json actual = dump.contains(pointer) ? dump.at(pointer) : nlohmann::json(nullptr);
        EXPECT_EQ(actual, expected);
    }

    void ExpectDumpsKeepTheirShape(const std::string& out)
    {
        const auto problems = testsupport::DumpSchema::Get().ProblemsOfRun(out);
        EXPECT_TRUE(problems.empty()) << testsupport::Listed(problems);
    }

    testsupport::TempDir mTemp{"quillo-scripts"};
    fs::path mDocs = mTemp.Path();
};

TEST_P(MatchScriptsTest, PlaysToItsEndAsItSays)
{
    std::string script = Read(ScriptDir() / (GetParam() + ".txt"));
    ASSERT_FALSE(script.empty());
    for (size_t at = script.find("@OUT@"); at != std::string::npos; at = script.find("@OUT@", at))
        script.replace(at, 5, OutputDir().string());

    std::vector<Expectation> expectations;
    std::istringstream lines(script);
    int number = 0, dumps = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        if (line == "dump")
            ++dumps;
        else if (line.rfind("#> ", 0) == 0)
            expectations.push_back({number, dumps - 1, line.substr(3)});
    }

    const app::Config config = ScriptedRunConfig(mDocs);
    std::istringstream in(script);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(config, in, out, err), 0) << err.str();

    std::vector<nlohmann::json> parsed;
    std::istringstream outLines(out.str());
    for (std::string line; std::getline(outLines, line);)
        parsed.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(static_cast<int>(parsed.size()), dumps);
    for (const Expectation& e : expectations)
    {
        ASSERT_GE(e.dump, 0) << "line " << e.line << " comes before any dump";
        Check(e, parsed[static_cast<size_t>(e.dump)]);
    }
    ExpectDumpsKeepTheirShape(out.str());
}

INSTANTIATE_TEST_SUITE_P(Scripts, MatchScriptsTest, ::testing::ValuesIn(Scripts()),
                         [](const auto& info)
                         {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
} // namespace
