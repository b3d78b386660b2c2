#include "app/ServiceCommand.h"

#include <iostream>
#include <sstream>
#include <vector>

// The headless service clients read their script through services::HeadlessScript. Until
// that module is part of the build, service lines are checked here and go no further.
#if __has_include("services/HeadlessScript.h")
#include "services/HeadlessScript.h"
#define QUILLO_HAS_HEADLESS_SCRIPT 1
#endif

namespace app
{
namespace
{
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool IsFriendList(const std::string& list)
{
    if (list.empty() || list.front() == ',' || list.back() == ',')
        return false;
    return list.find(",,") == std::string::npos;
}

std::optional<std::string> Check(const std::string& name, const std::string& args)
{
    const auto words = Words(args);
    const std::string what = words.empty() ? std::string() : words[0];
    if (name == "gamenet")
    {
        if (what == "player" && words.size() == 2)
            return std::nullopt;
        return "service gamenet wants: player ALIAS | player none";
    }
    if (name == "facebook")
    {
        if (what == "login" && words.size() == 2 && (words[1] == "ok" || words[1] == "cancel"))
            return std::nullopt;
        if (what == "request" && words.size() == 2 && (words[1] == "ok" || words[1] == "error"))
            return std::nullopt;
        if (what == "friends" && words.size() == 2 && IsFriendList(words[1]))
            return std::nullopt;
        if (what == "dialog" && words.size() >= 2)
            return std::nullopt;
        return "service facebook wants: login ok|cancel, friends ID,ID,..., dialog TEXT, request ok|error";
    }
    if (name == "url")
    {
        if (words.empty())
            return std::nullopt;
        return "service url takes nothing more";
    }
    return "unknown service \"" + name + "\" (gamenet, facebook, url)";
}
} // namespace

std::optional<std::string> ApplyServiceCommand(const std::string& name, const std::string& args)
{
    if (auto error = Check(name, args))
        return error;
#ifdef QUILLO_HAS_HEADLESS_SCRIPT
    return services::HeadlessScript::Get().Set(name, args);
#else
    static bool told = false;
    if (!told)
        std::cerr << "quillomat: the headless service clients are not in this build; service lines are only checked\n";
    told = true;
    return std::nullopt;
#endif
}
} // namespace app
