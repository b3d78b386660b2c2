#pragma once

#include "Canvas.h"

#include <functional>
#include <string>

// The game's look in one place: its palette and the shapes every screen shares (raised plates,
// buttons, the player and computer faces, small pictograms), so that all assets read as one set.
namespace assetgen
{
namespace pal
{
inline const Color Green = Color::Hex(0x3cb95a);
inline const Color GreenLight = Color::Hex(0x86e39a);
inline const Color GreenDark = Color::Hex(0x1d6f35);
inline const Color Red = Color::Hex(0xe2474b);
inline const Color RedLight = Color::Hex(0xff9a8f);
inline const Color RedDark = Color::Hex(0x962027);
inline const Color Navy = Color::Hex(0x16324c);
inline const Color NavyDeep = Color::Hex(0x0c1f33);
inline const Color Teal = Color::Hex(0x138293);
inline const Color TealDeep = Color::Hex(0x0b4a5c);
inline const Color Cream = Color::Hex(0xfcf1da);
inline const Color CreamDark = Color::Hex(0xf0dcb4);
inline const Color Wood = Color::Hex(0xc98a4e);
inline const Color WoodDark = Color::Hex(0x7d4f27);
inline const Color Gold = Color::Hex(0xffc83d);
inline const Color GoldDark = Color::Hex(0xc98a0e);
inline const Color Orange = Color::Hex(0xff9820);
inline const Color Blue = Color::Hex(0x3d8fe0);
inline const Color Purple = Color::Hex(0x8b5cd6);
inline const Color Ink = Color::Hex(0x27314a);
inline const Color Dot = Color::Hex(0x2c3e5c);
inline const Color White = Color::Hex(0xffffff);
} // namespace pal

using DrawFn = std::function<void(Canvas&)>;
using ButtonFn = std::function<void(Canvas&, bool pressed)>;

// A two-frame button file: the normal frame in the top half, the pressed frame below it.
DrawFn TwoFrames(ButtonFn frame);

// A raised, rounded plate: a darker lip under a glossy face and a soft drop shadow. Pressed, the
// face sinks onto the lip and darkens. Returns the face's rectangle top (for placing a label).
double Plate(Canvas& c, double x, double y, double w, double h, double r, const Color& base, double lip,
             bool pressed, bool shadow = true);

// A round plate (a coin-like button face over its darker side). Returns the face centre's y.
double RoundPlate(Canvas& c, double cx, double cy, double r, const Color& base, double lip, bool pressed,
                  bool shadow = true);

// A ribbon banner: a band with folded tails at both ends, in the box (x, y, w, h).
void Ribbon(Canvas& c, double x, double y, double w, double h, const Color& base);

// A label for a plate face: white with an outline of the plate's dark tone, fitted to the box;
// `within` is recorded as the room it must keep inside.
void PlateLabel(Canvas& c, const std::string& text, double cx, double cy, double maxW, double maxH,
                double maxSize, const Color& base, std::optional<Box> within = std::nullopt);

// A button label keeps this share of the plate's corner radius from each rounded end.
inline constexpr double LABEL_END_CLEARANCE = 0.6;
// The smallest label size (content units) that a button's pictogram may leave; below it the
// label takes the pictogram's room. 26 units are 12.6 px on the smallest window (0.486 px a
// unit), where a smaller label is hard to read.
inline constexpr double LABEL_MIN_SIZE_BESIDE_ICON = 26;
// The narrowest a label is drawn to reach that size, as a share of its natural width.
inline constexpr double LABEL_MOST_CONDENSED = 0.85;

// A full button: plate filling the canvas (less a shadow margin) with an optional pictogram on
// the left and a fitted label.
void LabelButton(Canvas& c, const std::string& label, const Color& base, bool pressed,
                 const std::function<void(Canvas&, double cx, double cy, double size)>& icon = nullptr);

// Pictograms, drawn centred on (cx, cy) within a square of side `s`, in `ink`.
void IconGear(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconGrid(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconInfo(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconController(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& holes);
void IconTrophy(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconPodium(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& numbers);
void IconMedal(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& ribbon);
void IconShare(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconNote(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconSpeaker(Canvas& c, double cx, double cy, double s, const Color& ink, bool waves);
void IconCross(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& edge);
void IconStar(Canvas& c, double cx, double cy, double r, const Color& ink);
void IconClock(Canvas& c, double cx, double cy, double s, const Color& face, const Color& ink);
void IconPause(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconPlay(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconPeople(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconReplay(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconBolt(Canvas& c, double cx, double cy, double s, const Color& ink);
void IconHand(Canvas& c, double x, double y, double s);

// The two players' faces: a smiling face for the player, a robot for the computer.
void FacePlayer(Canvas& c, double cx, double cy, double s, const Color& ink);
void FaceComputer(Canvas& c, double cx, double cy, double s, const Color& ink);

// Soft background with a faint dot-grid pattern, as on every full-screen backdrop.
void DeepBackground(Canvas& c, const Color& top, const Color& bottom, bool dotGrid);

// A popup window: cream rim around a coloured panel, with the panel's own gradient.
void PopupWindow(Canvas& c, const Color& panel, const Color& panelDark);

// A heading word with a thick outline and shadow, fitted into the box.
void HeadingText(Canvas& c, const std::vector<std::string>& lines, double cx, double cy, double maxW,
                 double maxH, double maxSize, const Color& fill, const Color& outline);
} // namespace assetgen
