#include "Assets.h"

#include <algorithm>
#include <string>

namespace assetgen
{
namespace
{
// A score plate: the player's colour around a dark window in which the digit cells (a row of
// 108 x 57 centred on the plate) show the score.
DrawFn ScorePlate(const Color& base, bool player)
{
    return [base, player](Canvas& c)
    {
        const double w = c.W(), h = c.H();
        Plate(c, 3, 2, w - 6, h - 4, 24, base, 5, false);
        const double iw = 124, ih = 64, ix = (w - iw) / 2, iy = h / 2 - ih / 2 - 1;
        c.RoundRect(ix, iy, iw, ih, 16);
        c.FillVertical(iy, iy + ih, base.Darker(0.62), base.Darker(0.48), true);
        c.Stroke(base.Darker(0.7), 2);
        cairo_save(c.Cr());
        c.RoundRect(ix, iy, iw, ih, 16);
        cairo_clip(c.Cr());
        cairo_rectangle(c.Cr(), ix, iy, iw, 10);
        c.FillVertical(iy, iy + 10, Color::Hex(0x000000, 0.35), Color::Hex(0x000000, 0));
        cairo_restore(c.Cr());
        // The owner's face, faint, as a watermark in the window's left corner.
        if (player)
            FacePlayer(c, ix + 17, iy + ih / 2, 22, base.Lighter(0.2).WithAlpha(0.35));
        else
            FaceComputer(c, ix + 17, iy + ih / 2, 22, base.Lighter(0.2).WithAlpha(0.35));
    };
}

// A strip of 11 cells: digits 1 to 9, then 0, then a last cell (blank, or a colon for the timer).
DrawFn DigitStrip(int cellW, const Color& fill, const Color& outline, bool colon, double maxSize)
{
    return [=](Canvas& c)
    {
        const double h = c.H();
        double size = maxSize;
        for (int d = 0; d <= 9; ++d)
            size = std::min(size, c.FitSize({std::to_string(d)}, cellW - 8, h * 0.72, maxSize));
        TextStyle style;
        style.size = size;
        style.fill = fill;
        style.outline = size * 0.05;
        style.outlineColor = outline;
        style.shadowBlur = size * 0.08;
        style.shadowDy = size * 0.05;
        style.shadowColor = Color::Hex(0x000000, 0.5);
        // Each cell draws on its own clipped canvas: the game cuts the strip into exact cells, so a
        // shadow spilling over would show as a stray edge on the neighbouring frame.
        for (int i = 0; i < 11; ++i)
        {
            const auto cell = c.Sub(cellW * i, 0, cellW, h);
            const double cx = cellW / 2.0;
            if (i < 10)
                cell->Text(std::to_string((i + 1) % 10), cx, h / 2, style);
            else if (colon)
            {
                for (double dy : {-h * 0.16, h * 0.16})
                {
                    cell->Circle(cx, h / 2 + dy, size * 0.085);
                    cell->FillPreserve(fill);
                    cell->Stroke(outline, style.outline);
                }
            }
        }
    };
}

void TimerPlate(Canvas& c)
{
    const double w = c.W(), h = c.H();
    Plate(c, 3, 2, w - 6, h - 4, 22, Color::Hex(0x24486b), 5, false);
    // The screen the cells sit on: the cells are centred 4 units above the plate's middle.
    const double iw = 150, ih = 46, ix = (w - iw) / 2, iy = h / 2 - 4 - ih / 2;
    c.RoundRect(ix, iy, iw, ih, 12);
    c.FillVertical(iy, iy + ih, Color::Hex(0x0a1726), Color::Hex(0x132a40), true);
    c.Stroke(Color::Hex(0x0a1522), 2);
    cairo_save(c.Cr());
    c.RoundRect(ix, iy, iw, ih, 12);
    cairo_clip(c.Cr());
    cairo_rectangle(c.Cr(), ix, iy, iw, ih);
    c.FillRadial(w / 2, iy + ih / 2, 0, iw * 0.6, Color::Hex(0xffd36a, 0.1), Color::Hex(0xffd36a, 0));
    cairo_restore(c.Cr());
}

void PauseFrame(Canvas& c, bool pressed)
{
    const double fy = Plate(c, 4, 3, c.W() - 8, c.H() - 7, 26, pal::Orange, 7, pressed);
    const double faceH = c.H() - 7 - 7;
    const double cy = fy + faceH / 2;
    c.Shadow([&](Canvas& k) { IconPause(k, c.W() / 2, cy, 38, pal::White); }, 2, 0, 1.5,
             pal::Orange.Darker(0.6).WithAlpha(0.7));
    IconPause(c, c.W() / 2, cy, 38, pal::White);
}

// The bar shows through this window only: opaque where it shows, transparent elsewhere.
void BarMask(Canvas& c)
{
    c.RoundRect(0, 0, c.W(), c.H(), c.H() / 2);
    c.Fill(pal::White);
}
} // namespace

std::vector<ImageAsset> HudImages()
{
    const Color greenInk = Color::Hex(0xeaffea), redInk = Color::Hex(0xffeeee);
    return {
        {"images/pauseButton.png", 94, 184, TwoFrames(PauseFrame)},
        {"images/greenScoreBoard.png", 158, 96, ScorePlate(pal::Green, true)},
        {"images/redScoreBoard.png", 158, 96, ScorePlate(pal::Red, false)},
        {"images/scoreBoard-Green-Font.png", 396, 57, DigitStrip(36, greenInk, pal::GreenDark, false, 60)},
        {"images/scoreBoard-Red-Font.png", 396, 57, DigitStrip(36, redInk, pal::RedDark, false, 60)},
        {"images/timerBackground.png", 173, 72, TimerPlate},
        {"images/timer-Font.png", 308, 39,
         DigitStrip(28, Color::Hex(0xffe08a), Color::Hex(0x5a3b00), true, 40)},
        {"images/ProgressBarMask.png", 190, 34, BarMask},
    };
}
} // namespace assetgen
