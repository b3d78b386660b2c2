#pragma once

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <string>

namespace game
{
class AtlasButton;

// A pair of atlas buttons of which one is visible: `Normal` and `Pressed`. The Settings
// button and the two sound toggles are such pairs.
class ButtonPair : public engine::Group
{
  public:
    AtlasButton* Normal = nullptr;
    AtlasButton* Pressed = nullptr;

    // Shows `Pressed` (true) or `Normal` (false) and hides the other.
    void ShowPressed(bool pressed);
    bool IsPressedShown() const;
};

// The settings bar: its background and four controls. It fades as a whole, and its controls
// take no touch while it is fully transparent.
class SettingsBarGroup : public engine::Group
{
  public:
    engine::Image* Background = nullptr;
    AtlasButton* GameCenter = nullptr;
    AtlasButton* Facebook = nullptr;
    ButtonPair* Music = nullptr; // Normal: the off image, Pressed: the on image
    ButtonPair* SFX = nullptr;
};

// The footer row of the main screen (Settings, More Apps, Info) with the settings bar that
// Settings opens in its place. Built by FooterMenu::Create into the screen's FooterGroup.
class FooterMenu : public engine::Group
{
  public:
    // The row, ResetButtons, the bar and its controls, the toggles from the current settings,
    // then the row's vertical place (80 above the group's origin, 50 on a screen not tall).
    static std::unique_ptr<FooterMenu> Create();

    ButtonPair* SettingsButton = nullptr;
    AtlasButton* MoreAppsButton = nullptr;
    AtlasButton* InfoButton = nullptr;
    SettingsBarGroup* SettingsBar = nullptr; // alpha 0 while closed

    // Each row button's x in the row layout, where it returns when the bar closes.
    struct RowPositions
    {
        double Settings = 0, MoreApps = 0, Info = 0;
    };
    RowPositions OriginalX;

    // Places the three row buttons by the row layout and records their OriginalX.
    void ResetButtons();
    // Settings' release: the row flies out and the bar fades in; or the bar fades out and
    // then the row flies back. Each starts by cancelling the other's tweens, so a press
    // during either animation turns it round from wherever the pieces are.
    void OpenBar();
    void CloseBar();
    // Shows the toggle of the current setting.
    void RefreshMusic();
    void RefreshSFX();
    // Whether Settings shows its Pressed button (the bar is open or opening).
    bool IsBarOpen() const;
    // The toggles as shown: true for the on image.
    bool MusicShownOn() const;
    bool SFXShownOn() const;

    // Where Settings goes while the bar is open: at the bar's left end, over its edge.
    static double SettingsOpenX();
    // The catalogue page on the maker's host (the setting "web.moreAppsHost"); empty
    // without a host.
    static std::string CatalogueUrl();

    static constexpr double ROW_SCALE = 1.25;
    static constexpr double BAR_SCALE = 1.35;
    static constexpr double ROW_SPACING = 140; // More Apps to Settings and to Info
    static constexpr double BAR_X = 60;        // from the content centre
    static constexpr double BAR_Y = 56;
    static constexpr double CONTROL_FIRST_X = 20; // from the bar's left end
    static constexpr double CONTROL_GAP = 15;
    static constexpr double SFX_TOGGLE_BACK = 30; // see LayOutControls
    static constexpr double SETTINGS_OVERLAP = 3;
    static constexpr double FLOWN_OUT_MARGIN = 60; // beyond the right edge
    static constexpr double ROW_RISE_TALL = 80;    // above the footer group's origin
    static constexpr double ROW_RISE = 50;
    static constexpr double FLY_MS = 1000;
    static constexpr double FADE_MS = 200;
    static constexpr double FADE_DELAY_MS = 200;

  private:
    void AddRow();
    void AddBar();
    void LayOutControls();
    void CancelMovements();
    enum class Arrival
    {
        Stay,
        Hide
    };
    void FlyTo(engine::DisplayObject* piece, double x, Arrival arrival = Arrival::Stay);
};
} // namespace game
