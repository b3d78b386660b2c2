#include "game/core/Helper.h"

#include "engine/display/DisplayObject.h"
#include "engine/platform/Url.h"
#include "engine/system/Engine.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace game
{
QUILLO_SINGLETON_IMPL(Helper)

namespace
{
bool IsAnchorValue(double v)
{
    return v == 0.0 || v == 0.5 || v == 1.0;
}
} // namespace

double Helper::Round(double x, int decimals)
{
    const double p = std::pow(10.0, decimals);
    return std::floor(x * p + 0.5) / p;
}

double Helper::FormatTimeSecs(double ms)
{
    return Round(ms / 1000.0, 2);
}

std::string Helper::FormatNumber(double v)
{
    if (!std::isfinite(v))
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    // Rounded by the game's own rule first, so the text always agrees with Round: printf's
    // rounding of half-way cases is not the same rule. The rounded value is the double
    // nearest to some k / 100, which "%.2f" prints as exactly that k / 100.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", Round(v, 2));
    std::string text = buf;
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
    {
        size_t end = text.size();
        while (end > dot + 1 && text[end - 1] == '0')
            --end;
        if (end == dot + 1)
            end = dot;
        text.erase(end);
    }
    if (text == "-0")
        text = "0";
    return text;
}

std::vector<int> Helper::GenerateRandomizeTable(int n)
{
    std::vector<int> table;
    if (n < 1)
        return table;
    table.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        table.push_back(i);
    // The last step is i = ceil(n / 2): for odd n that is (n + 1) / 2, for even n it is n / 2.
    const int last = (n + 1) / 2;
    auto& random = engine::Current().GetRandom();
    for (int i = n; i >= last; --i)
    {
        const int r = random.Int(1, i);
        std::swap(table[static_cast<size_t>(i - 1)], table[static_cast<size_t>(r - 1)]);
    }
    return table;
}

std::string Helper::UrlDecode(const std::string& text)
{
    const std::string decoded = engine::FormDecode(text);
    std::string result;
    result.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i)
    {
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
            continue;
        result += decoded[i];
    }
    return result;
}

void Helper::SetAnchor(engine::DisplayObject* object, double ax, double ay)
{
    if (!object || !IsAnchorValue(ax) || !IsAnchorValue(ay))
        return;
    object->SetAnchor(ax, ay);
}
} // namespace game
