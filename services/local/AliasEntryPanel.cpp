/*
 * Edits a short name with an on-screen keyboard. The constructor lays out the field and keys once;
 * typing, case and backspace keys all go through Press, which changes the state and has Refresh
 * rewrite the field and letter labels. OK and Cancel go to Finish, which removes the panel and
 * hands over the result. The character rule and the length limit apply to the initial text as well
 * as to each key.
 */
#include "services/local/AliasEntryPanel.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

#include <algorithm>
#include <cctype>

namespace services
{
namespace
{
const char* const ROWS[] = {"1234567890", "qwertyuiop", "asdfghjkl-", "zxcvbnm_"};
constexpr double KEY_GAP = 8;
constexpr double KEY_H = 64;
constexpr double FIELD_H = 76;

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// can hold.
bool Allowed(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '_';
}
} // namespace

// Disallowed characters are dropped and the rest closes up, so "J. Smith" becomes "JSmith". The
// limit counts kept characters, and the result may be empty.
std::string AliasEntryPanel::Sanitise(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        if (Allowed(c) && out.size() < MAX_LENGTH)
            out += static_cast<char>(c);
    return out;
}

// The height allows for five key rows, the four in ROWS and the last one of wide keys: 5 * (64 +
// 8) = 360 of 642 in total. Another row in ROWS needs the 5 raised too.
AliasEntryPanel::AliasEntryPanel(const std::string& initial,
                                 std::function<void(std::optional<std::string>)> done)
    : OverlayPanel("Choose Your Name", OverlayPanel::MaxCardWidth(),
                   84 + 18 + 40 + FIELD_H + 24 + 5 * (KEY_H + KEY_GAP) + 40),
      mAlias(Sanitise(initial)), mDone(std::move(done))
{
    const double w = BodyWidth();
    AddText("Your name on this computer's leaderboards", 24, 20, 0.5, 110, 110, 120);

    auto* field = Body().New<engine::RoundedRect>(w, FIELD_H, 14);
    field->SetPosition(w / 2, 40 + FIELD_H / 2);
    field->SetFillColor(255, 255, 255);
    field->SetStrokeColor(70, 150, 90);
    field->SetStrokeWidth(3);
    mField = AddText("", 36, 40 + FIELD_H / 2, 0.5, 30, 30, 36);

    // Ten keys and nine gaps fill the width. A shorter row keeps this key size and is centred: the
    // eight-key row starts one key and one gap further in.
    const double keyW = (w - 9 * KEY_GAP) / 10;
    double y = 40 + FIELD_H + 24 + KEY_H / 2;
    for (const char* row : ROWS)
    {
        const size_t n = std::char_traits<char>::length(row);
        const double rowW = static_cast<double>(n) * keyW + static_cast<double>(n - 1) * KEY_GAP;
        double x = (w - rowW) / 2 + keyW / 2;
        for (size_t i = 0; i < n; ++i)
        {
            const char c = row[i];
            auto* key = AddButton(
                std::string(1, c), x, y, keyW, KEY_H, [this, c] { Press(std::string(1, c)); },
                std::string("key-") + c);
            // Only letters are relabelled by the case switch. The cast relies on child 1 of a
            // button being its label.
            if (std::isalpha(static_cast<unsigned char>(c)))
                mLetterKeys.emplace_back(static_cast<engine::Text*>(key->Child(1)), c);
            x += keyW + KEY_GAP;
        }
        y += KEY_H + KEY_GAP;
    }
    // Last row: case switch, backspace, cancel, OK.
    const double wideW = (w - 3 * KEY_GAP) / 4;
    const char* const labels[] = {"Aa", "Delete", "Cancel", "OK"};
    const char* const names[] = {"key-case", "key-back", "alias-cancel", "alias-ok"};
    for (int i = 0; i < 4; ++i)
    {
        const double x = wideW / 2 + i * (wideW + KEY_GAP);
        std::function<void()> action;
        switch (i)
        {
        case 0:
            action = [this] { Press("case"); };
            break;
        case 1:
            action = [this] { Press("back"); };
            break;
        case 2:
            action = [this] { Finish(false); };
            break;
        default:
            action = [this] { Finish(true); };
        }
        AddButton(labels[i], x, y, wideW, KEY_H, std::move(action), names[i]);
    }
    Refresh();
}

// The case switch stays on until pressed again and decides the case of what is typed, so "A" adds
// "a" while it is off. A key that is not allowed, or comes when the name is full, changes nothing.
void AliasEntryPanel::Press(const std::string& key)
{
    if (key == "back")
    {
        if (!mAlias.empty())
            mAlias.pop_back();
    }
    else if (key == "case")
        mUpper = !mUpper;
    else if (key.size() == 1 && Allowed(static_cast<unsigned char>(key[0])) && mAlias.size() < MAX_LENGTH)
    {
        const auto c = static_cast<unsigned char>(key[0]);
        mAlias += static_cast<char>(mUpper ? std::toupper(c) : std::tolower(c));
    }
    Refresh();
}

void AliasEntryPanel::Refresh()
{
    // The trailing "_" is only a caret on screen and is not part of the alias.
    mField->SetText(mAlias + "_");
    for (auto& [text, c] : mLetterKeys)
        text->SetText(
            std::string(1, static_cast<char>(mUpper ? std::toupper(static_cast<unsigned char>(c)) : c)));
}

void AliasEntryPanel::Finish(bool ok)
{
    // An empty name is not a name: OK waits for at least one character.
    if (ok && mAlias.empty())
        return;
    // Callback and result are held in locals so that nothing after RemoveSelf depends on the
    // panel, which may be gone by then.
    auto done = std::move(mDone);
    std::optional<std::string> result;
    if (ok)
        result = mAlias;
    RemoveSelf();
    if (done)
        done(result);
}
} // namespace services
