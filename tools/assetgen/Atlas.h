#pragma once

#include "Assets.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen
{
// Where each frame of an atlas sits, in content units; frames keep their list order.
struct AtlasLayout
{
    int width = 0;
    int height = 0;
    struct Slot
    {
        int x = 0, y = 0;
    };
    std::vector<Slot> slots; // slots[i] belongs to frames[i]
};

// Shelf packing: the frames go, tallest first, into rows from the top-left, `padding` units
// apart. Throws std::runtime_error when they do not fit the sheet.
AtlasLayout PackShelves(const std::vector<FrameAsset>& frames, int sheetWidth, int sheetHeight, int padding);

// The frame table the game loads:
// {"sheetContentWidth":W,"sheetContentHeight":H,"frames":[{"name","x","y","width","height"
//  [,"sourceX","sourceY","sourceWidth","sourceHeight"]}, ...]}
std::string AtlasInfoJson(const std::vector<FrameAsset>& frames, const AtlasLayout& layout);

// The frame-sequence list: one single-frame sequence per name, in the given order.
std::string SequenceJson(const std::vector<std::string>& names);

struct AtlasDefinition
{
    std::string name; // "Sheet1": writes Spritesheets/Sheet1.png, Sheet1-HD.png, Sheet1Info.json, ...
    int width = 0, height = 0;
    std::vector<FrameAsset> frames;
    std::vector<std::string> sequences;
};

// The game's two atlases: Sheet1 (1805 x 987) and Sheet2 (1024 x 1024).
std::vector<AtlasDefinition> AllAtlases();

// Packs, draws (plain and "-HD") and writes an atlas with its two data files under `root`.
void WriteAtlas(const AtlasDefinition& atlas, const std::filesystem::path& root);

// Packing and drawing without writing, for the contact sheet.
void DrawAtlas(const AtlasDefinition& atlas, const AtlasLayout& layout, cairo_surface_t* target,
               double scale);
} // namespace assetgen
