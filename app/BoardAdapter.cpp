/*
 * Looks into the match on screen for the headless driver and changes it through the board. Every
 * entry point asks GameScene::Current() afresh and nothing is kept between calls, so no call
 * depends on an earlier one. Without a scene Dump returns JSON null, while the other three fail
 * with a message. Dump likewise shows most missing pieces of a scene as null instead of failing.
 */
#include "app/BoardAdapter.h"

#include "game/game/BoardCursor.h"
#include "game/game/BoardView.h"
#include "game/game/GameBoard.h"
#include "game/game/LinePreview.h"
#include "game/game/PositionText.h"
#include "game/scenes/GameScene.h"

namespace app
{
namespace
{
// Both branches are built as json because the conditional needs one common type. Only an absent id
// becomes null; id 0 is written as the number 0.
nlohmann::json IdOrNull(std::optional<int> id)
{
    return id ? nlohmann::json(*id) : nlohmann::json(nullptr);
}
} // namespace

nlohmann::json BoardAdapter::Dump()
{
    const game::GameScene* scene = game::GameScene::Current();
    if (!scene)
        return nullptr;
    // Paused is the one state told apart; whatever else State() returns reads as "running".
    nlohmann::json dump = {{"difficulty", game::DifficultyNumber(scene->mDifficulty)},
                           {"state", scene->State() == game::MatchState::Paused ? "paused" : "running"}};
    const game::GameBoard* board = scene->GameBoard.get();
    const game::BoardView* view = scene->View();
    dump["size"] = board ? nlohmann::json::array({board->Model().XCount(), board->Model().YCount()})
                         : nlohmann::json(nullptr);
    dump["timer"] = scene->Timer ? nlohmann::json(scene->Timer->Shown()) : nlohmann::json(nullptr);
    dump["cards"] = scene->ScoreBoards ? nlohmann::json::array({scene->ScoreBoards->Card(1).Shown(),
                                                                scene->ScoreBoards->Card(2).Shown()})
                                       : nlohmann::json(nullptr);
    // Without a board these keys, and turn_stack below, are absent, while size, timer and cards
    // are still present as null. A reader of the dump has to allow for both.
    if (board)
    {
        const game::BoardModel& model = board->Model();
        dump["turn"] = model.Turn() == game::Seat::Computer ? "computer" : "player";
        dump["scores"] = {model.Score(game::Seat::Player), model.Score(game::Seat::Computer)};
        dump["moves_left"] = board->MovesLeft();
        dump["lines"] = game::position::LinesText(model);
        dump["boxes"] = game::position::BoxesText(model);
        dump["hover"] = IdOrNull(view ? view->HoveredMoveId() : std::nullopt);
        // The computer's highlight is on the screen only while the view is.
        dump["highlight"] = IdOrNull(view ? board->HighlightedMoveID() : std::nullopt);
        dump["interactive"] = board->IsInteractive();
    }
    dump["indicator"] = scene->Indicator ? scene->Indicator->Dump() : nlohmann::json(nullptr);
    if (board)
        dump["turn_stack"] = {board->Model().TurnsStack(game::Seat::Player),
                              board->Model().TurnsStack(game::Seat::Computer)};
    dump["cursor"] = IdOrNull(scene->Cursor ? scene->Cursor->MoveId() : std::nullopt);
    dump["preview"] = IdOrNull(scene->Preview ? scene->Preview->MoveId() : std::nullopt);
    return dump;
}

engine::Result<std::pair<double, double>> BoardAdapter::LineCenter(int id)
{
    const game::GameScene* scene = game::GameScene::Current();
    if (!scene)
        return engine::Error{"no match on screen"};
    // A missing view and an id the view has no centre for end in the same error below.
    if (scene->View())
        if (const auto centre = scene->View()->LineTouchCentre(id))
            return std::pair{centre->x, centre->y};
    return engine::Error{"no line " + std::to_string(id) + " on screen"};
}

engine::Status BoardAdapter::ApplyPosition(const std::string& lines, const std::string& boxes)
{
    game::GameScene* scene = game::GameScene::Current();
    if (!scene)
        return engine::Error{"no match on screen"};
    if (!scene->GameBoard)
        return engine::Error{"no board"};
    // The board reports the scores, which refreshes the cards, and its view draws the position.
    return scene->GameBoard->ApplyPosition(lines, boxes);
}

engine::Status BoardAdapter::PassTurnToComputer()
{
    game::GameScene* scene = game::GameScene::Current();
    if (!scene)
        return engine::Error{"no match on screen"};
    game::GameBoard* board = scene->GameBoard.get();
    if (!board)
        return engine::Error{"no board"};
    // The end is tested before the turn, so a finished match is reported as over whoever has the
    // turn. The MovesLeft() test also covers a board with no line left to draw while MatchEnded()
    // is still false.
    if (scene->MatchEnded() || board->MovesLeft() == 0)
        return engine::Error{"the match is over"};
    if (board->Model().Turn() == game::Seat::Computer)
        return engine::Error{"the computer has the turn already"};
    // Reached only while the computer does not have the turn.
    board->SwitchTurn();
    return {};
}
} // namespace app
