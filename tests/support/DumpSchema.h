#pragma once

#include <nlohmann/json.hpp>

#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The driver's dump against docs/dump.schema.json, the one description of its shape, plus the
// rules between members that a schema cannot state.
namespace testsupport
{
class DumpSchema
{
  public:
    static const DumpSchema& Get()
    {
        static const DumpSchema schema(std::filesystem::path(QUILLO_SOURCE_DIR) / "docs" /
                                       "dump.schema.json");
        return schema;
    }

    // Every way in which one dump strays, each naming the member; empty when it keeps the shape.
    std::vector<std::string> Problems(const nlohmann::json& dump) const
    {
        std::vector<std::string> problems;
        valijson::Validator validator;
        valijson::ValidationResults results;
        if (!validator.validate(mSchema, valijson::adapters::NlohmannJsonAdapter(dump), &results))
            for (const auto& error : results)
            {
                std::string path;
                for (const auto& part : error.context)
                    path += part;
                problems.push_back(path + ": " + error.description);
            }
        const auto& game = dump.contains("game") ? dump["game"] : nlohmann::json();
        if (problems.empty() && game.is_object())
            BoardRules(game, problems);
        return problems;
    }

    // Every dump line of a run's output (lines that are not JSON objects are no dumps), each
    // problem prefixed with the dump's number from 1. A run without a dump is a problem too.
    std::vector<std::string> ProblemsOfRun(const std::string& output) const
    {
        std::vector<std::string> problems;
        std::istringstream lines(output);
        int number = 0;
        for (std::string line; std::getline(lines, line);)
        {
            if (line.empty() || line.front() != '{')
                continue;
            ++number;
            const auto dump = nlohmann::json::parse(line, nullptr, false);
            if (dump.is_discarded())
            {
                problems.push_back("dump " + std::to_string(number) + ": not JSON");
                continue;
            }
            for (const auto& problem : Problems(dump))
                problems.push_back("dump " + std::to_string(number) + " " + problem);
        }
        if (number == 0)
            problems.push_back("no dump");
        return problems;
    }

  private:
    explicit DumpSchema(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        const auto document = nlohmann::json::parse(in, nullptr, false);
        if (document.is_discarded())
            throw std::runtime_error("cannot read the dump schema " + file.string());
        valijson::SchemaParser parser(valijson::SchemaParser::kDraft7);
        parser.populateSchema(valijson::adapters::NlohmannJsonAdapter(document), mSchema);
    }

    // The schema has checked the types already.
    static void BoardRules(const nlohmann::json& game, std::vector<std::string>& problems)
    {
        const auto across = game["size"][0].get<size_t>(), down = game["size"][1].get<size_t>();
        const auto& lines = game["lines"].get_ref<const std::string&>();
        const auto& boxes = game["boxes"].get_ref<const std::string&>();
        if (lines.size() != (across + 1) * down + across * (down + 1))
            problems.push_back("<root>[game][lines]: " + std::to_string(lines.size()) +
                               " lines for a board of that size");
        if (boxes.size() != across * down)
            problems.push_back("<root>[game][boxes]: " + std::to_string(boxes.size()) +
                               " boxes for a board of that size");
        const auto undrawn = std::count(lines.begin(), lines.end(), '.');
        if (game["moves_left"].get<long>() != undrawn)
            problems.push_back("<root>[game][moves_left]: " + game["moves_left"].dump() + " with " +
                               std::to_string(undrawn) + " lines undrawn");
    }

    valijson::Schema mSchema;
};

// For a test's failure message: one problem a line.
inline std::string Listed(const std::vector<std::string>& problems)
{
    std::string text;
    for (const auto& problem : problems)
        text += problem + "\n";
    return text;
}
} // namespace testsupport
