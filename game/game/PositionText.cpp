/*
 * Converts a board position to text and back. Writing walks the model and turns each seat into a
 * letter; reading checks both texts in full before it touches the model, so a refusal leaves
 * nothing half applied. Box letters go through BoxTextIndex in both directions, so Apply looks for
 * each box where BoxesText put it.
 */
#include "game/game/PositionText.h"

#include <optional>

namespace game::position
{
namespace
{
char Letter(Seat seat)
{
    switch (seat)
    {
    case Seat::Player:
        return 'P';
    case Seat::Computer:
        return 'C';
    case Seat::Neither:
        return 'N';
    case Seat::Nobody:
        break;
    }
    return '.';
}

// An empty result means an unknown letter, which is different from Nobody. 'N' ends up there too,
// so the text of a board with a Neither line or box is refused by Apply.
std::optional<Seat> SeatOf(char c)
{
    switch (c)
    {
    case '.':
        return Seat::Nobody;
    case 'P':
        return Seat::Player;
    case 'C':
        return Seat::Computer;
    default:
        return std::nullopt;
    }
}
} // namespace

int BoxTextIndex(const BoardModel& model, int box)
{
    // With an XCount of 3, box (2, 2) gives (2 - 1) * 3 + (2 - 1) = 4, the fifth letter.
    return (model.BoxY(box) - 1) * model.XCount() + (model.BoxX(box) - 1);
}

std::string LinesText(const BoardModel& model)
{
    std::string text;
    text.reserve(static_cast<size_t>(model.LineCount()));
    for (int id = 1; id <= model.LineCount(); ++id)
        text += Letter(model.DrawnBy(id));
    return text;
}

std::string BoxesText(const BoardModel& model)
{
    // Filled to full length first, because the loop writes by text position, which need not follow
    // the model's box order.
    std::string text(static_cast<size_t>(model.BoxCount()), '.');
    for (int box = 0; box < model.BoxCount(); ++box)
        text[static_cast<size_t>(BoxTextIndex(model, box))] = Letter(model.HeldBy(box));
    return text;
}

engine::Status Apply(BoardModel& model, const std::string& lines, const std::string& boxes)
{
    if (lines.size() != static_cast<size_t>(model.LineCount()))
        return engine::Error{"LINES needs " + std::to_string(model.LineCount()) + " characters"};
    if (boxes.size() != static_cast<size_t>(model.BoxCount()))
        return engine::Error{"BOXES needs " + std::to_string(model.BoxCount()) + " characters"};
    // This check also lets the loops at the end dereference SeatOf without testing it again.
    for (char c : lines + boxes)
        if (!SeatOf(c))
            return engine::Error{std::string("unknown letter '") + c + "'"};

    const auto boxLetter = [&](int box) { return boxes[static_cast<size_t>(BoxTextIndex(model, box))]; };
    for (int box = 0; box < model.BoxCount(); ++box)
    {
        bool closed = true;
        // Line ids start at 1 and the text at 0, so side 5 is read from character 4.
        for (int side : model.SidesOf(box))
            closed = closed && lines[static_cast<size_t>(side - 1)] != '.';
        const bool credited = boxLetter(box) != '.';
        const std::string where =
            "box (" + std::to_string(model.BoxX(box)) + ", " + std::to_string(model.BoxY(box)) + ")";
        if (credited && !closed)
            return engine::Error{where + " is credited without its four sides"};
        if (closed && !credited)
            return engine::Error{where + " has four sides and no owner"};
    }

    for (int id = 1; id <= model.LineCount(); ++id)
        if (const Seat seat = *SeatOf(lines[static_cast<size_t>(id - 1)]); seat != Seat::Nobody)
            model.Draw(id, seat);
    for (int box = 0; box < model.BoxCount(); ++box)
        if (const Seat seat = *SeatOf(boxLetter(box)); seat != Seat::Nobody)
            model.Take(box, seat);
    return {};
}
} // namespace game::position
