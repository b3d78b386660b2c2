#pragma once

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Geometry of what is on screen now, for layout checks: the objects a touch could reach, the
// opaque boxes drawn over them, and every text with its size in content units, baked-in text
// of the generated images included (from the generator's record, text-marks.json).
namespace testsupport
{
inline engine::Bounds ContentRect()
{
    const auto& area = engine::Current().Content();
    return engine::Bounds{0, 0, static_cast<double>(area.width), static_cast<double>(area.height)};
}

inline bool IsAncestor(const engine::DisplayObject* ancestor, const engine::DisplayObject* object)
{
    for (const engine::DisplayObject* o = object ? object->Parent() : nullptr; o; o = o->Parent())
        if (o == ancestor)
            return true;
    return false;
}

inline bool Related(const engine::DisplayObject* a, const engine::DisplayObject* b)
{
    return a == b || IsAncestor(a, b) || IsAncestor(b, a);
}

// The horizontal and vertical scale from an object's own units to content units.
inline double ContentScale(const engine::DisplayObject& object)
{
    double s = 1;
    for (const engine::DisplayObject* o = &object; o; o = o->Parent())
        s *= std::min(std::abs(o->XScale()), std::abs(o->YScale()));
    return s;
}

struct Piece
{
    engine::DisplayObject* object = nullptr;
    size_t order = 0; // drawing order: a later piece is drawn above an earlier one
};

// Everything shown that a touch could reach now (nothing under a popup's or an alert's
// backdrop), in drawing order.
inline std::vector<Piece> ReachablePieces()
{
    std::vector<Piece> pieces;
    const auto found = engine::Current().GetStage().Reachable(
        ContentRect(), [](const engine::DisplayObject& o) { return o.IsShownOnScreen(); });
    for (size_t i = 0; i < found.size(); ++i)
        pieces.push_back({found[i], i});
    return pieces;
}

// The objects a player taps: buttons the focus ring visits and the driver's named ones.
// Surfaces that take drags or touches around the buttons (a carousel's page, the board's
// area, a backdrop) are not buttons.
inline bool IsTouchable(const engine::DisplayObject& o)
{
    return o.GetTouchHandler() && (o.IsFocusable() || !o.Name().empty());
}

// A filled rectangle that hides what lies under it.
inline bool IsOpaqueBox(const engine::DisplayObject& o)
{
    engine::Color fill{0, 0, 0, 0};
    if (const auto* r = dynamic_cast<const engine::Rect*>(&o))
        fill = r->FillColor();
    else if (const auto* r = dynamic_cast<const engine::RoundedRect*>(&o))
        fill = r->FillColor();
    else
        return false;
    double alpha = fill.a / 255.0;
    for (const engine::DisplayObject* p = &o; p; p = p->Parent())
        alpha *= p->Alpha();
    return alpha >= 0.6;
}

// One text as shown: what it says, its size in content units and where its ink lies.
struct ShownText
{
    std::string text;
    double size = 0;
    engine::Bounds ink;
    bool withinOk = true; // keeps inside the room its image gives it
    std::string where;
};

class TextMarks
{
  public:
    explicit TextMarks(const std::filesystem::path& file)
    {
        std::ifstream in(file);
        if (in)
            mMarks = nlohmann::json::parse(in, nullptr, false);
    }
    bool Loaded() const { return mMarks.is_object(); }

    // The baked-in texts of an image or sprite on screen.
    void Collect(const engine::DisplayObject& o, std::vector<ShownText>& out) const
    {
        std::string path;
        engine::Bounds frame{0, 0, 0, 0};
        double drawnW = 0, drawnH = 0, trimX = 0, trimY = 0;
        const engine::ImageSheet* sheet = nullptr;
        int frameIndex = 0;
        if (const auto* image = dynamic_cast<const engine::Image*>(&o))
        {
            sheet = image->Sheet();
            frameIndex = image->FrameIndex();
            if (!sheet)
                path = image->Path();
        }
        else if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&o))
        {
            sheet = sprite->Sheet();
            frameIndex = sprite->SheetFrame();
        }
        else
            return;
        if (sheet)
        {
            if (frameIndex < 1 || frameIndex > sheet->Info().FrameCount())
                return;
            const engine::SheetFrame& f = sheet->Info().Frame(frameIndex);
            path = sheet->ImagePath();
            frame = engine::Bounds{static_cast<double>(f.x), static_cast<double>(f.y),
                                   static_cast<double>(f.width), static_cast<double>(f.height)};
            drawnW = f.DrawnWidth();
            drawnH = f.DrawnHeight();
            if (f.trimmed)
            {
                trimX = f.sourceX;
                trimY = f.sourceY;
            }
        }
        if (!mMarks.contains(path))
            return;
        const nlohmann::json& entry = mMarks.at(path);
        if (!sheet)
        {
            frame = engine::Bounds{0, 0, entry["size"][0].get<double>(), entry["size"][1].get<double>()};
            drawnW = frame.width;
            drawnH = frame.height;
        }
        // From the file's units to the object's local ones, then to content units.
        const engine::Bounds local = o.LocalBounds();
        const double sx = local.width / drawnW, sy = local.height / drawnH;
        for (const auto& mark : entry["texts"])
        {
            const auto box = [](const nlohmann::json& b) {
                return engine::Bounds{b[0].get<double>(), b[1].get<double>(), b[2].get<double>(),
                                      b[3].get<double>()};
            };
            const engine::Bounds ink = box(mark["ink"]);
            const double cx = ink.left + ink.width / 2, cy = ink.top + ink.height / 2;
            if (!frame.Contains(cx, cy))
                continue;
            ShownText shown;
            shown.text = mark["text"].get<std::string>();
            shown.where = path;
            shown.size = mark["size"].get<double>() * sy * ContentScale(o);
            const engine::Point a = o.LocalToContent(local.left + (ink.left - frame.left + trimX) * sx,
                                                     local.top + (ink.top - frame.top + trimY) * sy);
            const engine::Point b = o.LocalToContent(local.left + (ink.Right() - frame.left + trimX) * sx,
                                                     local.top + (ink.Bottom() - frame.top + trimY) * sy);
            shown.ink = engine::Bounds{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                       std::abs(b.y - a.y)};
            if (!mark["within"].is_null())
            {
                const engine::Bounds within = box(mark["within"]);
                constexpr double SLACK = 0.5; // rounding of the record
                shown.withinOk = ink.left >= within.left - SLACK && ink.top >= within.top - SLACK &&
                                 ink.Right() <= within.Right() + SLACK &&
                                 ink.Bottom() <= within.Bottom() + SLACK;
            }
            out.push_back(std::move(shown));
        }
    }

  private:
    nlohmann::json mMarks;
};

// Every text shown, drawn or baked into an image, with its size in content units.
inline std::vector<ShownText> ShownTexts(const std::vector<Piece>& pieces, const TextMarks& marks)
{
    std::vector<ShownText> texts;
    for (const Piece& p : pieces)
    {
        if (const auto* text = dynamic_cast<const engine::Text*>(p.object))
        {
            if (text->GetText().empty())
                continue;
            texts.push_back({text->GetText(), text->FontSize() * ContentScale(*text), text->ContentBounds(),
                             true, "text object"});
            continue;
        }
        marks.Collect(*p.object, texts);
    }
    return texts;
}
} // namespace testsupport
