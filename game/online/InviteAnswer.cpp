#include "game/online/InviteAnswer.h"

#include "engine/platform/Url.h"

#include <map>

namespace game
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of 1..maxDigits decimal digits that makes up the whole of `text`.
bool IsDigitRun(std::string_view text, size_t maxDigits)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    for (char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}
} // namespace

std::vector<std::string> ParseInviteAnswer(std::string_view answer)
{
    if (answer.size() > MAX_INVITE_ANSWER_BYTES)
        return {};
    const std::string decoded = engine::FormDecode(answer);
    const std::string_view text(decoded);

    std::map<unsigned long, std::string_view> byIndex;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(start, end - start);
        start = end + 1;
        if (field.substr(0, 3) != "to[")
            continue;

        const size_t close = field.find("]=");
        if (close == std::string_view::npos)
            return {};
        const std::string_view index = field.substr(3, close - 3);
        const std::string_view id = field.substr(close + 2);
        if (!IsDigitRun(index, MAX_INVITE_INDEX_DIGITS) || !IsDigitRun(id, MAX_INVITE_ID_DIGITS))
            return {};
        byIndex[std::stoul(std::string(index))] = id;
        if (byIndex.size() > MAX_INVITED_PER_ANSWER)
            return {};
    }

    std::vector<std::string> ids;
    ids.reserve(byIndex.size());
    for (const auto& [index, id] : byIndex)
        ids.emplace_back(id);
    return ids;
}
} // namespace game
