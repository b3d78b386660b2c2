#include "game/scenes/MenuSceneFactory.h"

#include "game/core/Constants.h"
#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/core/SceneManager.h"
#include "game/media/Sheets.h"
#include "game/media/SoundFactory.h"
#include "game/popups/BasePopupFactory.h"
#include "game/scenes/FooterMenu.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

#include <algorithm>
#include <optional>
#include <variant>

QUILLO_SINGLETON_IMPL(game::MenuSceneFactory)

namespace game
{
namespace
{
constexpr const char* BACKGROUND_IMAGE = "images/menu/background.jpg";

// Dark boxes with light grey text, readable on the teal background.
constexpr int BOX_FILL[] = {24, 30, 34, 235};
constexpr int BOX_BORDER_COLOR[] = {10, 14, 16, 255};
constexpr int TEXT_GREY[] = {214, 218, 220};

// A frame of Sheet2 as an image at the frame's own size, or nullptr when the atlas lacks it
// (a broken asset tree still gives a screen, without that piece).
std::unique_ptr<engine::Image> Sheet2Image(const std::string& frame)
{
    const Sheets& sheets = Sheets::Get();
    const std::optional<int> index = sheets.Sheet2Info.GetFrameIndex(frame);
    if (!index)
        return nullptr;
    return std::make_unique<engine::Image>(sheets.Sheet2, *index);
}

// The frame's unscaled width, 0 when the atlas lacks it.
double Sheet2FrameWidth(const std::string& frame)
{
    const engine::SheetInfo& info = Sheets::Get().Sheet2Info;
    const std::optional<int> index = info.GetFrameIndex(frame);
    return index ? info.Frame(*index).DrawnWidth() : 0;
}

std::unique_ptr<engine::RoundedRect> StatisticsBox(double width, double height)
{
    auto box = std::make_unique<engine::RoundedRect>(width, height, MenuSceneFactory::BOX_RADIUS);
    box->SetFillColor(BOX_FILL[0], BOX_FILL[1], BOX_FILL[2], BOX_FILL[3]);
    box->SetStrokeColor(BOX_BORDER_COLOR[0], BOX_BORDER_COLOR[1], BOX_BORDER_COLOR[2], BOX_BORDER_COLOR[3]);
    box->SetStrokeWidth(MenuSceneFactory::BOX_BORDER);
    return box;
}

std::unique_ptr<engine::Text> GreyText(const std::string& text, double size)
{
    auto label = BasePopupFactory::Get().CreateText(text, size);
    label->SetColor(TEXT_GREY[0], TEXT_GREY[1], TEXT_GREY[2]);
    return label;
}

const char* OnOff(bool on)
{
    return on ? "on" : "off";
}
} // namespace

MenuScene::MenuScene() = default;

nlohmann::json MenuScene::Dump() const
{
    const auto shown = [](const engine::Text* text) -> nlohmann::json
    {
        if (!text)
            return nullptr;
        return text->GetText();
    };
    // As the driver's "buttons": left, top, width, height in content units, to 0.1.
    const auto bounds = [](const engine::DisplayObject* box) -> nlohmann::json
    {
        if (!box)
            return nullptr;
        const engine::Bounds b = box->ContentBounds();
        auto r = [](double v) { return Helper::Round(v, 1); };
        return {r(b.left), r(b.top), r(b.width), r(b.height)};
    };
    SoundFactory& sound = SoundFactory::Get();
    const FooterMenu* footer = Visuals.FooterMenu;
    return {
        {"wins", shown(Visuals.YourWinsText)},
        {"best",
         {shown(Visuals.BestTimeTextEasyValue), shown(Visuals.BestTimeTextHardValue),
          shown(Visuals.BestTimeTextExtremeValue)}},
        {"bar", footer && footer->IsBarOpen() ? "open" : "closed"},
        // As the toggles show them; a screen without its footer reports the settings.
        {"music", OnOff(footer ? footer->MusicShownOn() : sound.IsMusicEnabled())},
        {"sfx", OnOff(footer ? footer->SFXShownOn() : sound.IsSFXEnabled())},
        {"stats", {{"wins", bounds(Visuals.YourWinsBox)}, {"best", bounds(Visuals.BestTimeBox)}}},
    };
}

MenuSceneFactory::MenuSceneFactory()
{
    if (SceneManager::IsLoaded())
        SceneManager::Get().menuFactory = []() -> std::unique_ptr<Scene>
        { return MenuSceneFactory::Get().Create(); };
}

MenuSceneFactory::~MenuSceneFactory()
{
    // Modules unload in reverse order, so the manager is normally still there; it must not
    // keep a factory that calls into this unloaded module.
    if (SceneManager::IsLoaded())
        SceneManager::Get().menuFactory = nullptr;
}

std::string MenuSceneFactory::FormatBestTime(const ScoreHelper::BestTime& time)
{
    if (const auto* seconds = std::get_if<double>(&time))
        return Helper::FormatNumber(*seconds) + "s";
    return std::get<std::string>(time);
}

double MenuSceneFactory::LayoutFactor()
{
    return DeviceHelper::Get().IsTall() ? 1.0 : 0.85;
}

std::unique_ptr<MenuScene> MenuSceneFactory::Create()
{
    auto scene = std::make_unique<MenuScene>();
    AddBackgroundAndLogo(*scene);
    AddButtonColumn(*scene);
    const double factor = LayoutFactor();

    // Added before the statistics, so that they are drawn above the footer row.
    scene->Visuals.FooterGroup = scene->New<engine::Group>();
    AddStatistics(*scene, factor);

    scene->Visuals.FooterMenu = scene->Visuals.FooterGroup->Add(FooterMenu::Create());
    PlaceFooter(*scene);

    SoundFactory::Get().PlayMusic("MenuMusic");
    return scene;
}

void MenuSceneFactory::PlaceFooter(MenuScene& scene)
{
    // The group's height is that of what it shows: the row. The settings bar is fully
    // transparent until it opens and the Settings button's pressed twin is hidden, so counting
    // them would lift the row by the bar's reach below it and leave that much empty screen.
    const double h = engine::Current().Content().height;
    engine::Group& footer = *scene.Visuals.FooterGroup;
    const engine::Bounds shown = footer.ShownLocalBounds();
    double y = h - shown.height + FOOTER_DROP;

    // On the shorter screens the row placed so would still meet the statistics boxes, which
    // are drawn above it and would take its touches. The statistics keep their place; the row
    // goes down until it clears them, which the bar's reach below the row still allows on
    // every screen the content area gives.
    double statsBottom = 0;
    for (const engine::DisplayObject* box :
         {static_cast<const engine::DisplayObject*>(scene.Visuals.YourWinsBox),
          static_cast<const engine::DisplayObject*>(scene.Visuals.BestTimeBox)})
        if (box)
            statsBottom = std::max(statsBottom, box->ContentBounds().Bottom());
    if (!shown.Empty())
        y = std::max(y, statsBottom + STATS_CLEARANCE - shown.top);
    footer.SetPosition(0, y);
}

void MenuSceneFactory::AddBackgroundAndLogo(MenuScene& scene)
{
    const auto& content = engine::Current().Content();
    const double w = content.width;
    const double h = content.height;
    scene.Visuals.Background = scene.New<engine::Image>(BACKGROUND_IMAGE, w, h);
    scene.Visuals.Background->SetPosition(w / 2, h / 2);

    if (auto logo = Sheet2Image("Logo"))
    {
        // Drawn at a fixed size whatever the frame's own size.
        logo->SetScale(LOGO_WIDTH / logo->Width(), LOGO_HEIGHT / logo->Height());
        logo->SetPosition(w / 2, LOGO_HEIGHT / 2 + LOGO_TOP * h);
        scene.Visuals.Logo = scene.Add(std::move(logo));
    }
}

void MenuSceneFactory::AddButtonColumn(MenuScene& scene)
{
    const auto& content = engine::Current().Content();
    const double w = content.width;
    const double h = content.height;
    Sheets& sheets = Sheets::Get();
    engine::Group* column = scene.New<engine::Group>();
    scene.Visuals.BodyGroup = column;

    using VisualPieces = MenuScene::VisualPieces;
    struct Mode
    {
        const char* frame;
        const char* name; // the driver's button name
        Difficulty difficulty;
        AtlasButton* VisualPieces::*field;
    };
    const Mode modes[] = {
        {"EasyButton", "easy", DIFFICULTY_NORMAL, &VisualPieces::EasyButton},
        {"HardButton", "hard", DIFFICULTY_HARD, &VisualPieces::HardButton},
        {"ExtremeButton", "extreme", DIFFICULTY_EXTREME, &VisualPieces::ExtremeButton},
    };
    double y = FIRST_BUTTON_Y;
    for (const Mode& mode : modes)
    {
        const std::optional<int> frame = sheets.Sheet2Info.GetFrameIndex(mode.frame);
        if (frame)
        {
            // The switch removes this screen, button included, at the end of the frame; the
            // button's handler touches nothing of it after the call.
            const Difficulty difficulty = mode.difficulty;
            auto button = BasePopupFactory::Get().CreateButton2(
                sheets.Sheet2, *frame,
                [difficulty](const engine::TouchEvent&) { SceneManager::Get().CreateGameScene(difficulty); });
            button->SetName(mode.name);
            button->SetPosition(w / 2, y);
            button->DoScale(BUTTON_SCALE);
            scene.Visuals.*mode.field = column->Add(std::move(button));
        }
        y += BUTTON_SPACING;
    }
    column->SetY(h / 2 - column->Height() / 2);
}

void MenuSceneFactory::AddStatistics(MenuScene& scene, double factor)
{
    const double h = engine::Current().Content().height;
    scene.Visuals.Statistics = scene.New<engine::Group>();
    scene.Visuals.Statistics->SetPosition(0, h / 2 + STATISTICS_OFFSET * factor);
    AddWinsPanel(scene);
    AddBestTimePanel(scene);
}

void MenuSceneFactory::AddWinsPanel(MenuScene& scene)
{
    engine::Group& area = *scene.Visuals.Statistics;
    const double x = PADDING_LEFT + PANEL_INSET + Sheet2FrameWidth("YourWins") / 2;
    if (auto heading = Sheet2Image("YourWins"))
    {
        heading->SetScale(HEADING_SCALE, HEADING_SCALE);
        heading->SetPosition(x, HEADING_Y);
        scene.Visuals.YourWins = area.Add(std::move(heading));
    }
    scene.Visuals.YourWinsBox = area.Add(StatisticsBox(WINS_BOX_WIDTH, WINS_BOX_HEIGHT));
    scene.Visuals.YourWinsBox->SetPosition(x, BOX_Y);
    scene.Visuals.YourWinsText =
        area.Add(GreyText(std::to_string(ScoreHelper::Get().GetWins()), WINS_TEXT_SIZE));
    scene.Visuals.YourWinsText->SetPosition(x, BOX_Y);
}

void MenuSceneFactory::AddBestTimePanel(MenuScene& scene)
{
    engine::Group& area = *scene.Visuals.Statistics;
    const double w = engine::Current().Content().width;
    const double x = w - PADDING_RIGHT - PANEL_INSET - Sheet2FrameWidth("BestTime") / 2;
    if (auto heading = Sheet2Image("BestTime"))
    {
        heading->SetScale(HEADING_SCALE, HEADING_SCALE);
        heading->SetPosition(x, HEADING_Y);
        scene.Visuals.BestTime = area.Add(std::move(heading));
    }
    scene.Visuals.BestTimeBox = area.Add(StatisticsBox(BEST_BOX_WIDTH, BEST_BOX_HEIGHT));
    scene.Visuals.BestTimeBox->SetPosition(x, BOX_Y);

    ScoreHelper& scores = ScoreHelper::Get();
    using VisualPieces = MenuScene::VisualPieces;
    struct Row
    {
        const char* label;
        ScoreHelper::BestTime value;
        engine::Text* VisualPieces::*labelField;
        engine::Text* VisualPieces::*valueField;
    };
    const Row rows[] = {
        {"EASY", scores.GetBestTimeEasy(), &VisualPieces::BestTimeTextEasy,
         &VisualPieces::BestTimeTextEasyValue},
        {"HARD", scores.GetBestTimeHard(), &VisualPieces::BestTimeTextHard,
         &VisualPieces::BestTimeTextHardValue},
        {"EXTREME", scores.GetBestTimeExtreme(), &VisualPieces::BestTimeTextExtreme,
         &VisualPieces::BestTimeTextExtremeValue},
    };
    const double labelLeft = x - BEST_BOX_WIDTH / 2 + ROW_INSET;
    const double valueRight = x + BEST_BOX_WIDTH / 2 - ROW_INSET;
    double y = FIRST_ROW_Y;
    for (const Row& row : rows)
    {
        engine::Text* label = area.Add(GreyText(row.label, ROW_TEXT_SIZE));
        Helper::SetAnchor(label, 0, 0.5);
        label->SetPosition(labelLeft, y);
        engine::Text* value = area.Add(GreyText(FormatBestTime(row.value), ROW_TEXT_SIZE));
        Helper::SetAnchor(value, 1, 0.5);
        value->SetPosition(valueRight, y);
        scene.Visuals.*row.labelField = label;
        scene.Visuals.*row.valueField = value;
        // Rows are stacked by the label's measured height, not a fixed pitch.
        y += label->Height();
    }
}
} // namespace game
