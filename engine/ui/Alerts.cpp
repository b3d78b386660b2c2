#include "engine/ui/Alerts.h"

#include "engine/core/Runtime.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Stage.h"
#include "engine/display/Text.h"
#include "engine/platform/Platform.h"
#include "engine/ui/FocusRing.h"

#include <algorithm>
#include <sstream>

namespace engine
{
namespace
{
// Any name the program did not register resolves to its first font.
constexpr const char* ALERT_FONT = "Alert";
constexpr double TITLE_SIZE = 34;
constexpr double MIN_TITLE_SIZE = 24;
constexpr int MAX_TITLE_LINES = 2;
constexpr double MESSAGE_SIZE = 27;
constexpr double BUTTON_SIZE = 30;
constexpr double BUTTON_HEIGHT = 86;
constexpr double PADDING = 38;
constexpr int MAX_MESSAGE_LINES = 6;
const Color DIALOG{248, 248, 250, 255};
const Color TITLE{28, 28, 32, 255};
const Color MESSAGE{72, 72, 80, 255};
const Color ACCENT{30, 110, 220, 255};
const Color SEPARATOR{214, 214, 220, 255};
const Color PRESSED{228, 228, 234, 255};

double TextWidth(const std::string& s, double size)
{
    FontCache& fonts = Current().GetStage().GetFontCache();
    return fonts.Measure(Current().GetFonts().FileFor(ALERT_FONT).string(), size, s).width;
}

// Breaks at spaces so that each line fits `maxWidth`, keeping the text's own line breaks. A
// single word wider than `maxWidth` stays whole on its own line.
std::vector<std::string> Wrap(const std::string& text, double size, double maxWidth)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph))
    {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word)
        {
            const std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && TextWidth(candidate, size) > maxWidth)
            {
                lines.push_back(line);
                line = word;
            }
            else
                line = candidate;
        }
        lines.push_back(line);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

std::vector<std::string> MessageLines(const std::string& message, double maxWidth)
{
    std::vector<std::string> lines = Wrap(message, MESSAGE_SIZE, maxWidth);
    if (static_cast<int>(lines.size()) > MAX_MESSAGE_LINES)
    {
        lines.resize(MAX_MESSAGE_LINES);
        lines.back() += "...";
    }
    return lines;
}

struct TitleFit
{
    std::vector<std::string> lines;
    double size = TITLE_SIZE;
};

bool Fits(const std::vector<std::string>& lines, double size, double maxWidth)
{
    return static_cast<int>(lines.size()) <= MAX_TITLE_LINES &&
           std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return TextWidth(l, size) <= maxWidth; });
}

// The title at its full size on up to MAX_TITLE_LINES lines; when that is not enough, the
// largest smaller size at which it is. Below MIN_TITLE_SIZE the title is no longer readable,
// so there the overflow is joined onto the last line and that line is scaled down when drawn.
TitleFit FitTitle(const std::string& title, double maxWidth)
{
    for (double size = TITLE_SIZE; size >= MIN_TITLE_SIZE; size -= 1)
    {
        std::vector<std::string> lines = Wrap(title, size, maxWidth);
        if (Fits(lines, size, maxWidth))
            return TitleFit{std::move(lines), size};
    }
    std::vector<std::string> lines = Wrap(title, MIN_TITLE_SIZE, maxWidth);
    while (static_cast<int>(lines.size()) > MAX_TITLE_LINES)
    {
        const std::string last = lines.back();
        lines.pop_back();
        lines.back() += " " + last;
    }
    return TitleFit{std::move(lines), MIN_TITLE_SIZE};
}

Text* AddText(Group& parent, const std::string& s, double size, Color c, double x, double y)
{
    Text* t = parent.New<Text>(s, ALERT_FONT, size);
    t->SetColor(c.r, c.g, c.b, c.a);
    t->SetPosition(x, y);
    return t;
}

Rect* AddRect(Group& parent, double w, double h, Color c, double x, double y)
{
    Rect* r = parent.New<Rect>(w, h);
    r->SetFillColor(c.r, c.g, c.b, c.a);
    r->SetPosition(x, y);
    return r;
}
} // namespace

struct Alerts::Entry
{
    Info info;
    Callback callback;
    Group* visual = nullptr;                       // owned by the stage's overlay
    std::vector<ObjectRef<DisplayObject>> buttons; // first to last
};

Alerts::Alerts() = default;

// The visuals belong to the stage, which the engine destroys after the alerts; nothing to do.
Alerts::~Alerts() = default;

uint64_t Alerts::Show(std::string title, std::string message, std::vector<std::string> buttons,
                      Callback callback)
{
    if (buttons.empty())
        buttons.push_back("OK");
    auto entry = std::make_unique<Entry>();
    entry->info = Info{mNextId++, std::move(title), std::move(message), std::move(buttons)};
    entry->callback = std::move(callback);
    const uint64_t id = entry->info.id;
    if (HasCurrent())
        Current().GetJournal().Add(nlohmann::json::array({"alert", entry->info.title}));
    mAlerts.push_back(std::move(entry));
    Rebuild();
    FocusTop();
    return id;
}

void Alerts::Cancel(uint64_t id)
{
    auto it = std::find_if(mAlerts.begin(), mAlerts.end(), [&](const auto& e) { return e->info.id == id; });
    if (it == mAlerts.end())
        return;
    if (HasCurrent())
        Current().GetJournal().Add(nlohmann::json::array({"alert-cancel"}));
    Finish(id, 0);
}

std::optional<Alerts::Info> Alerts::Top() const
{
    if (mAlerts.empty())
        return std::nullopt;
    return mAlerts.back()->info;
}

bool Alerts::Press(int n)
{
    if (mAlerts.empty())
        return false;
    const Entry& top = *mAlerts.back();
    if (n < 1 || n > static_cast<int>(top.info.buttons.size()))
        return false;
    return Finish(top.info.id, n);
}

std::vector<DisplayObject*> Alerts::TopButtons() const
{
    std::vector<DisplayObject*> buttons;
    if (mAlerts.empty() || !HasCurrent())
        return buttons;
    for (const auto& ref : mAlerts.back()->buttons)
        if (DisplayObject* button = ref.Get())
            buttons.push_back(button);
    return buttons;
}

void Alerts::FocusTop()
{
    const std::vector<DisplayObject*> buttons = TopButtons();
    if (!buttons.empty())
        Current().GetFocusRing().FocusOn(buttons.front());
}

size_t Alerts::Count() const
{
    return mAlerts.size();
}

bool Alerts::Finish(uint64_t id, int button)
{
    auto it = std::find_if(mAlerts.begin(), mAlerts.end(), [&](const auto& e) { return e->info.id == id; });
    if (it == mAlerts.end())
        return false;
    // Off the list before the callback runs: the callback may show or cancel alerts.
    const bool wasTop = it + 1 == mAlerts.end();
    std::unique_ptr<Entry> entry = std::move(*it);
    mAlerts.erase(it);
    if (entry->visual)
        entry->visual->RemoveSelf();
    // An alert left beneath comes to the top with its first button in the ring; the callback
    // below may show a newer one, which then takes the ring in its turn.
    if (wasTop)
        FocusTop();
    if (entry->callback)
        entry->callback(button);
    return true;
}

void Alerts::Rebuild()
{
    if (!HasCurrent())
        return;
    for (auto& e : mAlerts)
        if (!e->visual)
            BuildVisual(*e);
}

void Alerts::BuildVisual(Entry& entry)
{
    Runtime& eng = Current();
    const double W = eng.Content().width, H = eng.Content().height;
    Group* root = eng.GetStage().Overlay().New<Group>();
    entry.visual = root;

    // The dim backdrop takes every phase of every touch, so nothing beneath reacts.
    Rect* backdrop = AddRect(*root, W, H, Color{0, 0, 0, 110}, W / 2, H / 2);
    backdrop->SetHitTestable(true);
    backdrop->SetTouchHandler([](const TouchEvent&) { return true; });

    const double dialogW = std::min(580.0, W * 0.8);
    const double textW = dialogW - 2 * PADDING;
    const std::vector<std::string> lines =
        entry.info.message.empty() ? std::vector<std::string>{} : MessageLines(entry.info.message, textW);
    const TitleFit title = entry.info.title.empty() ? TitleFit{} : FitTitle(entry.info.title, textW);
    Group* dialog = root->New<Group>();
    dialog->SetPosition(W / 2, H / 2);

    // Measure the pieces first; the dialog's height follows them.
    Text probeTitle("Ag", ALERT_FONT, title.size);
    Text probeLine("Ag", ALERT_FONT, MESSAGE_SIZE);
    const double titleLineH = probeTitle.Height();
    const double titleH = titleLineH * static_cast<double>(title.lines.size());
    const double lineH = probeLine.Height();
    const size_t nButtons = entry.info.buttons.size();
    // Two buttons sit side by side; one, or three and more, are stacked.
    const bool row = nButtons == 2;
    const double buttonsH = row ? BUTTON_HEIGHT : BUTTON_HEIGHT * static_cast<double>(nButtons);
    const double textBlockH = titleH + (lines.empty() ? 0 : 14 + lineH * static_cast<double>(lines.size()));
    const double dialogH = PADDING + textBlockH + PADDING + buttonsH;
    const double top = -dialogH / 2;

    RoundedRect* shadow = dialog->New<RoundedRect>(dialogW + 8, dialogH + 8, 32);
    shadow->SetFillColor(0, 0, 0, 50);
    shadow->SetPosition(0, 6);
    RoundedRect* plate = dialog->New<RoundedRect>(dialogW, dialogH, 28);
    plate->SetFillColor(DIALOG.r, DIALOG.g, DIALOG.b);
    plate->SetStrokeColor(255, 255, 255, 255);
    plate->SetStrokeWidth(2);

    double y = top + PADDING;
    if (!title.lines.empty())
    {
        for (const std::string& line : title.lines)
        {
            Text* t = AddText(*dialog, line, title.size, TITLE, 0, y + titleLineH / 2);
            if (t->Width() > textW)
                t->SetScale(textW / t->Width(), textW / t->Width());
            y += titleLineH;
        }
        y += 14;
    }
    for (const std::string& line : lines)
    {
        AddText(*dialog, line, MESSAGE_SIZE, MESSAGE, 0, y + lineH / 2);
        y += lineH;
    }

    // Buttons: a pressed highlight under each label, separators between them. The clip keeps
    // the highlight of the bottom buttons inside the plate's rounded corners well enough.
    const double buttonsTop = dialogH / 2 - buttonsH;
    AddRect(*dialog, dialogW, 2, SEPARATOR, 0, buttonsTop);
    const uint64_t id = entry.info.id;
    for (size_t i = 0; i < nButtons; ++i)
    {
        const double bw = row ? dialogW / 2 : dialogW;
        const double bx = row ? (i == 0 ? -dialogW / 4 : dialogW / 4) : 0;
        const double by = row ? buttonsTop + BUTTON_HEIGHT / 2
                              : buttonsTop + BUTTON_HEIGHT * (static_cast<double>(i) + 0.5);
        Group* button = dialog->New<Group>();
        button->SetPosition(bx, by);
        button->SetFocusable(true);
        entry.buttons.push_back(RefTo<DisplayObject>(*button));
        Rect* highlight = AddRect(*button, bw - 4, BUTTON_HEIGHT - 4, PRESSED, 0, 0);
        highlight->SetVisible(false);
        highlight->SetHitTestable(true);
        const bool last = i + 1 == nButtons;
        AddText(*button, entry.info.buttons[i], BUTTON_SIZE, ACCENT, 0, 0)->SetAlpha(last ? 1.0 : 0.85);
        if (row && i == 0)
            AddRect(*dialog, 2, BUTTON_HEIGHT, SEPARATOR, 0, by);
        if (!row && i > 0)
            AddRect(*dialog, dialogW, 2, SEPARATOR, 0, by - BUTTON_HEIGHT / 2);
        const int n = static_cast<int>(i) + 1;
        button->SetTouchHandler(
            [this, id, n, button, highlight](const TouchEvent& e)
            {
                const bool inside = button->ContentBounds().Contains(e.x, e.y);
                switch (e.phase)
                {
                case Phase::Began:
                    Current().GetStage().SetFocus(e.id, button);
                    highlight->SetVisible(true);
                    break;
                case Phase::Moved:
                    highlight->SetVisible(inside);
                    break;
                case Phase::Ended:
                    highlight->SetVisible(false);
                    Current().GetStage().SetFocus(e.id, nullptr);
                    // The alert (and this handler's button) goes away here; nothing after it.
                    if (inside)
                        Finish(id, n);
                    break;
                case Phase::Cancelled:
                    highlight->SetVisible(false);
                    Current().GetStage().SetFocus(e.id, nullptr);
                    break;
                }
                return true;
            });
    }
}
} // namespace engine
