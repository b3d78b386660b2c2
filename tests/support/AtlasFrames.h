#pragma once

namespace testsupport
{
// The atlas frames the screens draw, with the size stored in the atlas (for the one trimmed
// frame, "SliderInactive", that is its 26 x 26 trimmed rectangle; no Sheet2 frame is trimmed).
// Sheet1 in its frame order; Sheet2 in no particular order.
struct AtlasFrame
{
    const char* name;
    int width, height;
};

inline constexpr AtlasFrame SHEET1_FRAMES[] = {
    {"HowToPlayText", 380, 46}, {"Slide1", 599, 510}, {"Slide2", 599, 471},     {"Slide3", 599, 510},
    {"Slide4", 599, 471},       {"Slide5", 599, 510}, {"SliderActive", 40, 40}, {"SliderInactive", 26, 26},
};

inline constexpr AtlasFrame SHEET2_FRAMES[] = {
    {"Logo", 459, 273},
    {"EasyButton", 512, 90},
    {"HardButton", 512, 90},
    {"ExtremeButton", 512, 90},
    {"YourWins", 243, 25},
    {"BestTime", 243, 25},
    {"SettingsButton", 112, 112},
    {"MoreAppsButton", 112, 112},
    {"InfoButton", 113, 113},
    {"SettingsBar", 401, 114},
    {"Apple_GameCenterButton", 81, 82},
    {"Google_GameCenterButton", 107, 82},
    {"FacebookButton", 78, 81},
    {"MusicOnButton", 78, 81},
    {"MusicOffButton", 78, 81},
    {"SFXOnButton", 78, 81},
    {"SFXOffButton", 78, 81},
    {"ProgressBar", 480, 38},
    {"GreenIndicator", 49, 54},
    {"RedIndicator", 49, 54},
    {"GreenArrow", 26, 48},
    {"RedArrow", 26, 48},
    {"ExtremeModeHeading", 539, 56},
    {"ExtremeMode-Msg1", 527, 66},
    {"ExtremeMode-Msg2", 595, 110},
    {"ExtremeMode-Msg3", 521, 27},
    {"LetsPlay", 498, 164},
};
} // namespace testsupport
