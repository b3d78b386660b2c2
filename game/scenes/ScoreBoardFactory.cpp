/*
 * Builds the header's two score plates and their three-digit cards, and turns a score into sprite
 * frames and back. CreateScoreBoards places the plates and has CreateScoreCard make each card,
 * filling the ScoreCard with raw pointers to sprites that the display tree owns. Set then picks a
 * frame for each cell, and Shown reads the text back from those frames, so the sprites hold the
 * only record of the score.
 */
#include "game/scenes/ScoreBoardFactory.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Sprite.h"

#include <cstdio>
#include <numeric>

QUILLO_SINGLETON_IMPL(game::ScoreBoardFactory)

namespace game
{
namespace
{
constexpr double HEADER_MIDDLE = 60;

// Frames count from 1, so position n in the sequence is sheet frame n and the DIGIT_FRAME
// constants can go straight to SetFrame.
std::vector<engine::Sequence> AllFrames(int count)
{
    engine::Sequence all;
    all.name = "all";
    all.frames.resize(static_cast<size_t>(count));
    std::iota(all.frames.begin(), all.frames.end(), 1);
    return {all};
}
} // namespace

void ScoreCard::Set(int score)
{
    char text[8];
    std::snprintf(text, sizeof text, "%03d", score);
    // Stays true until the first non-zero digit, so zeros before it are blank and later ones are
    // drawn: 40 becomes "040" and shows blank, 4, 0 (frames 11, 4, 10).
    bool onlyZeros = true;
    for (size_t i = 0; i < Digits.size(); ++i)
    {
        const char c = text[i];
        int frame = DIGIT_FRAME_BLANK;
        if (c == '0')
            frame = onlyZeros ? DIGIT_FRAME_BLANK : DIGIT_FRAME_ZERO;
        else if (c >= '1' && c <= '9')
        {
            onlyZeros = false;
            frame = c - '0';
        }
        if (Digits[i])
            Digits[i]->SetFrame(frame);
    }
}

std::string ScoreCard::Shown() const
{
    std::string shown;
    for (const engine::Sprite* digit : Digits)
    {
        const int frame = digit ? digit->FrameInSequence() : DIGIT_FRAME_BLANK;
        if (frame == DIGIT_FRAME_BLANK)
            shown += ' ';
        else if (frame == DIGIT_FRAME_ZERO)
            shown += '0';
        else
            shown += static_cast<char>('0' + frame);
    }
    return shown;
}

// The card's pointers own nothing: they hold only while the returned group lives, so the caller
// must give it to a parent or keep it.
std::unique_ptr<engine::Group> ScoreBoardFactory::CreateScoreCard(const std::string& colour, ScoreCard& card)
{
    const std::string file = "images/scoreBoard-" + colour + "-Font.png";
    const int w = static_cast<int>(DIGIT_WIDTH), h = static_cast<int>(DIGIT_HEIGHT);
    auto sheet = engine::ImageSheet::FromGrid(file, w, h, DIGIT_COUNT, w * DIGIT_COUNT, h);
    auto group = std::make_unique<engine::Group>();
    for (size_t i = 0; i < card.Digits.size(); ++i)
    {
        auto* digit = group->New<engine::Sprite>(sheet, AllFrames(DIGIT_COUNT));
        digit->SetFrame(DIGIT_FRAME_BLANK);
        // Left edges at 0, 36 and 72; centred vertically on the group's origin.
        digit->SetPosition(DIGIT_WIDTH * static_cast<double>(i) + DIGIT_WIDTH / 2, 0);
        card.Digits[i] = digit;
    }
    card.VisualGroup = group.get();
    return group;
}

std::unique_ptr<ScoreBoardSet> ScoreBoardFactory::CreateScoreBoards(engine::Group& header)
{
    auto boards = std::make_unique<ScoreBoardSet>();
    const double greenLeft = SCOREBOARD_SPACING;
    // With a spacing of 12 and plates 158 wide, the left edges are 12 and 182; the inset of 25
    // below then puts the cards at 37 and 207.
    const double redLeft = 2 * SCOREBOARD_SPACING + PLATE_WIDTH;

    boards->Board1 = header.New<engine::Image>("images/greenScoreBoard.png", PLATE_WIDTH, PLATE_HEIGHT);
    boards->Board1->SetPosition(greenLeft + PLATE_WIDTH / 2, HEADER_MIDDLE);
    boards->Board2 = header.New<engine::Image>("images/redScoreBoard.png", PLATE_WIDTH, PLATE_HEIGHT);
    boards->Board2->SetPosition(redLeft + PLATE_WIDTH / 2, HEADER_MIDDLE);

    // The row of cells (108 wide) is centred on its plate.
    const double inset = (PLATE_WIDTH - 3 * DIGIT_WIDTH) / 2;
    auto* card1 = header.Add(CreateScoreCard(CARD_GREEN, boards->Card(1)));
    card1->SetPosition(greenLeft + inset, HEADER_MIDDLE);
    auto* card2 = header.Add(CreateScoreCard(CARD_RED, boards->Card(2)));
    card2->SetPosition(redLeft + inset, HEADER_MIDDLE);
    return boards;
}
} // namespace game
