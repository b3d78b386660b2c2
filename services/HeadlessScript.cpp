/*
 * Parses the driver's service lines into the answers that the headless clients read later. Set
 * splits off the first word, then matches the service name and that word against the accepted
 * forms, storing a value only once the line has passed its checks. Login, request and player
 * settings last until changed, while a dialog answer is used up by TakeFacebookDialogAnswer.
 */
#include "services/HeadlessScript.h"

#include "engine/platform/Url.h"

#include <vector>

namespace services
{
namespace
{
bool IsSpace(char c)
{
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Splits off the first word; `rest` is what follows it with the separating blanks removed
// (and nothing else touched, so a dialog TEXT stays verbatim).
std::string FirstWord(const std::string& args, std::string& rest)
{
    size_t b = 0;
    while (b < args.size() && IsSpace(args[b]))
        ++b;
    size_t e = b;
    while (e < args.size() && !IsSpace(args[e]))
        ++e;
    size_t r = e;
    while (r < args.size() && IsSpace(args[r]))
        ++r;
    rest = args.substr(r);
    return args.substr(b, e - b);
}

// Strict on purpose of exact ids: "12,34" gives two, while "", "12,", "12,,34" and "12, 34" are
// all refused.
std::optional<std::vector<std::string>> SplitIds(const std::string& list)
{
    std::vector<std::string> ids;
    size_t start = 0;
    while (true)
    {
        const size_t comma = list.find(',', start);
        const std::string id =
            list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (id.empty())
            return std::nullopt;
        for (char c : id)
            if (IsSpace(c))
                return std::nullopt;
        ids.push_back(id);
        if (comma == std::string::npos)
            return ids;
        start = comma + 1;
    }
}
} // namespace

HeadlessScript& HeadlessScript::Get()
{
    static HeadlessScript script;
    return script;
}

void HeadlessScript::Reset()
{
    *this = HeadlessScript();
}

std::optional<std::string> HeadlessScript::TakeFacebookDialogAnswer()
{
    auto answer = std::move(mFacebookDialogAnswer);
    // Moving from an optional leaves it engaged, so without the reset a second call would return a
    // leftover string.
    mFacebookDialogAnswer.reset();
    return answer;
}

engine::Status HeadlessScript::Set(const std::string& service, const std::string& args)
{
    std::string rest;
    const std::string what = FirstWord(args, rest);
    // The trimmed copy serves the keyword comparisons; `rest` keeps its trailing blanks for the
    // dialog text.
    const std::string value = Trim(rest);

    if (service == "gamenet")
    {
        if (what != "player" || value.empty() || value.find_first_of(" \t") != std::string::npos)
            return engine::Error{"service gamenet wants: player ALIAS | player none"};
        // "none" is reserved, so it cannot be used as an alias.
        if (value == "none")
            mGameNetPlayer.reset();
        else
            mGameNetPlayer = value;
        return {};
    }
    if (service == "facebook")
    {
        if (what == "login" && (value == "ok" || value == "cancel"))
        {
            mFacebookLoginOk = value == "ok";
            return {};
        }
        if (what == "request" && (value == "ok" || value == "error"))
        {
            mFacebookRequestOk = value == "ok";
            return {};
        }
        if (what == "friends")
        {
            const auto ids = SplitIds(value);
            if (!ids)
                return engine::Error{"service facebook friends wants: ID,ID,..."};
            // For "friends 12,34" the answer is request=1 followed by the pairs to[0]=12 and
            // to[1]=34, keys and values percent-encoded separately so that the joining & and =
            // stay literal.
            std::string answer = "request=1";
            for (size_t i = 0; i < ids->size(); ++i)
                answer += "&" + engine::PercentEncode("to[" + std::to_string(i) + "]") + "=" +
                          engine::PercentEncode((*ids)[i]);
            mFacebookDialogAnswer = answer;
            return {};
        }
        // Text made only of blanks counts as missing. Like `friends`, this replaces an answer not
        // yet taken.
        if (what == "dialog" && !rest.empty())
        {
            mFacebookDialogAnswer = rest;
            return {};
        }
        return engine::Error{
            "service facebook wants: login ok|cancel, friends ID,ID,..., dialog TEXT, request ok|error"};
    }
    // Accepted without changing any state.
    if (service == "url")
    {
        if (!what.empty())
            return engine::Error{"service url takes nothing more"};
        return {};
    }
    return engine::Error{"unknown service \"" + service + "\" (gamenet, facebook, url)"};
}
} // namespace services
