#pragma once

#include "game/core/Scene.h"
#include "game/core/Singleton.h"
#include "game/save/ScoreHelper.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine
{
class Group;
class Image;
class RoundedRect;
class Text;
} // namespace engine

namespace game
{
class AtlasButton;
class FooterMenu;

// Side margins of the statistics area (content units).
constexpr double PADDING_LEFT = 50;
constexpr double PADDING_RIGHT = 50;

// The main screen: logo, the three mode buttons and the player's statistics, with the footer
// group at the bottom. Made by MenuSceneFactory::Create each time the game opens on it or a
// match returns to it, so the statistics it shows are read when it is built and never change.
class MenuScene : public Scene
{
  public:
    MenuScene();
    const char* Kind() const override { return "menu"; }

    // The driver's "menu" dump member: {"wins", "best": [Easy, Hard, Extreme], "bar",
    // "music", "sfx", "stats": {"wins", "best"}}, as shown; "stats" holds the two boxes'
    // bounds on screen.
    nlohmann::json Dump() const override;

    // Pointers into this scene's own tree: valid for as long as the scene lives.
    struct VisualPieces
    {
        engine::Image* Background = nullptr;
        engine::Image* Logo = nullptr;
        engine::Group* BodyGroup = nullptr;
        AtlasButton* EasyButton = nullptr;
        AtlasButton* HardButton = nullptr;
        AtlasButton* ExtremeButton = nullptr;
        // The footer row's group, holding FooterMenu: the row and the settings bar.
        engine::Group* FooterGroup = nullptr;
        game::FooterMenu* FooterMenu = nullptr;
        // Belongs with the footer but lies in screen coordinates, above every other piece,
        // and does not move with FooterGroup.
        engine::Group* Statistics = nullptr;
        engine::Image* YourWins = nullptr;
        engine::RoundedRect* YourWinsBox = nullptr;
        engine::Text* YourWinsText = nullptr;
        engine::Image* BestTime = nullptr;
        engine::RoundedRect* BestTimeBox = nullptr;
        engine::Text* BestTimeTextEasy = nullptr;
        engine::Text* BestTimeTextHard = nullptr;
        engine::Text* BestTimeTextExtreme = nullptr;
        engine::Text* BestTimeTextEasyValue = nullptr;
        engine::Text* BestTimeTextHardValue = nullptr;
        engine::Text* BestTimeTextExtremeValue = nullptr;
    };
    VisualPieces Visuals;
};

// Builds the main screen. Loading the module plugs Create into SceneManager, so that
// CreateMenuScene shows it.
class MenuSceneFactory
{
    QUILLO_SINGLETON(MenuSceneFactory)
  public:
    MenuSceneFactory();
    ~MenuSceneFactory();

    // A complete main screen; it has asked for the menu music.
    std::unique_ptr<MenuScene> Create();

    // A best time as shown: "N/A" as it is, seconds in their shortest form with "s"
    // ("23.46s", "23.5s", "30s").
    static std::string FormatBestTime(const ScoreHelper::BestTime& time);
    // 1 on a tall screen, 0.85 otherwise.
    static double LayoutFactor();

    static constexpr double BUTTON_SCALE = 1.3;
    static constexpr double FIRST_BUTTON_Y = 60; // within the button column
    static constexpr double BUTTON_SPACING = 130;
    static constexpr double LOGO_WIDTH = 575;
    static constexpr double LOGO_HEIGHT = 343;
    static constexpr double LOGO_TOP = 0.04;         // of the content height
    static constexpr double STATISTICS_OFFSET = 350; // below the centre, times the layout factor
    static constexpr double HEADING_SCALE = 1.2;
    static constexpr double HEADING_Y = -75;  // within the statistics area
    static constexpr double BOX_Y = 15;       // within the statistics area
    static constexpr double PANEL_INSET = 30; // from the padding to the heading's edge
    static constexpr double WINS_BOX_WIDTH = 200;
    static constexpr double WINS_BOX_HEIGHT = 90;
    static constexpr double BEST_BOX_WIDTH = 320;
    static constexpr double BEST_BOX_HEIGHT = 130;
    static constexpr double BOX_RADIUS = 16;
    static constexpr double BOX_BORDER = 4;
    static constexpr double WINS_TEXT_SIZE = 62;
    static constexpr double ROW_TEXT_SIZE = 32;
    static constexpr double ROW_INSET = 15;    // of labels and values from the box's sides
    static constexpr double FIRST_ROW_Y = -20; // within the statistics area
    // The footer group's origin is its own height above the bottom, plus this.
    static constexpr double FOOTER_DROP = 20;
    // The least gap between the statistics boxes and the footer row below them.
    static constexpr double STATS_CLEARANCE = 8;

  private:
    void AddBackgroundAndLogo(MenuScene& scene);
    void AddButtonColumn(MenuScene& scene);
    void AddStatistics(MenuScene& scene, double factor);
    void AddWinsPanel(MenuScene& scene);
    void AddBestTimePanel(MenuScene& scene);
    void PlaceFooter(MenuScene& scene);
};
} // namespace game
