/*
 * Turns the invitation dialog's answer into a list of friend ids. Fields are cut out and decoded
 * one at a time, checked for form, and gathered in a map keyed by position, which does both the
 * ordering and the replacing of repeats.
 */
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

    std::map<unsigned long, std::string> byIndex;
    size_t start = 0;
    // With <=, an empty answer or a trailing "&" yields one last empty field, which the prefix
    // test drops.
    while (start <= answer.size())
    {
        size_t end = answer.find('&', start);
        if (end == std::string_view::npos)
            end = answer.size();
        // Split before decoding: an escaped '&' belongs to its field.
        const std::string field = engine::FormDecode(answer.substr(start, end - start));
        start = end + 1;
        if (field.compare(0, 3, "to[") != 0)
            continue;

        const size_t close = field.find("]=");
        if (close == std::string::npos)
            continue;
        // For "to[12]=345" close is 5, so index is "12" and id is "345".
        const std::string index = field.substr(3, close - 3);
        std::string id = field.substr(close + 2);
        if (!IsDigitRun(index, MAX_INVITE_INDEX_DIGITS) || !IsDigitRun(id, MAX_INVITE_ID_DIGITS))
            continue;
        // The index has six digits at most, so stoul cannot overflow; "07" and "7" share a key.
        byIndex[std::stoul(index)] = std::move(id);
        if (byIndex.size() > MAX_INVITED_PER_ANSWER)
            return {};
    }

    std::vector<std::string> ids;
    ids.reserve(byIndex.size());
    for (auto& [index, id] : byIndex)
        ids.push_back(std::move(id));
    return ids;
}
} // namespace game
