/*
 * Plays whole matches on a headless engine and checks what the scene shows, saves and sends to the
 * services. A test starts a match with StartMatch, then brings it to the wanted point by taps, by
 * a prepared position from AllDrawnBut and ApplyPosition, or by calling UpdateScoreBoard as the
 * board would. Wait and Frame move the virtual clock, and Dump, Popups, Stat, SavedFile and Log
 * read the outcome. Log empties the journal, so a bare Log() throws away earlier entries and must
 * come just before the step under test. A GameScene reference holds only until the next scene
 * replaces it.
 */
#include "SceneTestFixture.h"

#include "game/popups/ExtremeModeTutPopup.h"
#include "game/popups/WonPopupFactory.h"
#include "game/save/AchievementsFactory.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"

namespace scenetest
{
namespace
{
// The Easy board's last open line: the top edge of box (1, 1), which closes that box alone.
int LastLineOfEasyBoard(const GameBoard& board)
{
    // Corners count from 1, so these two are the board's top left corner and its right neighbour.
    // The line lies on the rim, with no second box on its other side.
    return SceneTest::LineId(board, 1, 1, 2, 1);
}

// A card's three cells for a score of 1 to 99 ("%3d").
std::string Card(int score)
{
    // Scores are padded on the left to three characters: 9 gives two blanks and the digit, 11
    // gives one blank and two digits. The eight bytes leave room for the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "%3d", score);
    return text;
}
} // namespace

TEST_F(SceneTest, ANewMatchShowsBlankCardsTwoMinutesAndTheBoardOfItsMode)
{
    struct Case
    {
        Difficulty difficulty;
        // Boxes across, then boxes down: {4, 5} is a board of 20 boxes, {5, 7} one of 35.
        std::vector<int> size;
        const char* music;
    };
    const Case cases[] = {{DIFFICULTY_NORMAL, {4, 5}, "GameMusic"},
                          {DIFFICULTY_HARD, {5, 7}, "GameMusic"},
                          {DIFFICULTY_EXTREME, {5, 7}, ""}};
    // Without this flag the Extreme match would open paused behind its tutorial, and the checks
    // for a running, interactive match would fail.
    Data()["ExtremeModeTut"] = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(DifficultyNumber(c.difficulty));
        GameScene& scene = StartMatch(c.difficulty);
        const auto game = Dump();
        EXPECT_EQ(game["difficulty"], DifficultyNumber(c.difficulty));
        EXPECT_EQ(game["state"], "running");
        EXPECT_EQ(game["size"], nlohmann::json(c.size));
        EXPECT_EQ(game["timer"], "02:00");
        EXPECT_EQ(game["cards"], nlohmann::json({"   ", "   "}));
        EXPECT_EQ(game["turn"], "player");
        EXPECT_EQ(game["interactive"], true);
        // The dump has one character for each line of the board, a dot while it is undrawn. The
        // count comes from the model, so the check fits both board sizes.
        EXPECT_EQ(game["lines"], std::string(static_cast<size_t>(scene.GameBoard->Model().LineCount()), '.'));
        EXPECT_EQ(game["turn_stack"], nlohmann::json({1, 1}));
        // The player's rest position: the bar under the red indicator, green arrow shown.
        EXPECT_DOUBLE_EQ(scene.Indicator->ProgressBar->X(), 400 + 140.4);
        EXPECT_EQ(game["indicator"]["green_arrow"], 1.0);
        EXPECT_EQ(SoundFactory::Get().BackgroundMusic, c.music);
        EXPECT_EQ(scene.GameBoard->State(), MatchState::Running);
        // Parts of a second are dropped from the shown time: after 300 ms there are 119.7 s left,
        // which reads 01:59.
        Wait(300);
        EXPECT_EQ(Dump()["indicator"]["red_arrow"], 0.0);
        EXPECT_EQ(Dump()["timer"], "01:59");
    }
}

TEST_F(SceneTest, HeaderAndFrameAreLaidOutOnTheContentArea)
{
    // 640 x 960 pixels give a content area of 800 x 1200.
    StartEngine({640, 960});
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    // Puts the four numbers in a vector, so that one comparison covers the whole rectangle and a
    // failure prints its values.
    const auto bounds = [](const engine::DisplayObject* o)
    {
        const engine::Bounds b = o->ContentBounds();
        return std::vector<double>{b.left, b.top, b.width, b.height};
    };
    // The button ends 12 units from the right edge (694 + 94 = 788 of 800). Its middle is at 14 +
    // 46 = 60, the height on which the score boards (12 + 48) and the timer background (24 + 36)
    // are centred too.
    EXPECT_EQ(bounds(scene.Visuals.PauseButton), (std::vector<double>{694, 14, 94, 92}));
    EXPECT_EQ(bounds(scene.Visuals.GameContainer->container), (std::vector<double>{20, 140, 760, 920}));
    EXPECT_EQ(bounds(scene.ScoreBoards->Board1), (std::vector<double>{12, 12, 158, 96}));
    // The second board follows the first at the same gap of 12 as the first has from the edge: 12
    // + 158 + 12 = 182.
    EXPECT_EQ(bounds(scene.ScoreBoards->Board2), (std::vector<double>{182, 12, 158, 96}));
    // The card sits in the middle of its board: 37 + 54 = 12 + 79 across and 31.5 + 28.5 = 12 + 48
    // down.
    EXPECT_EQ(bounds(scene.ScoreBoards->Card(1).VisualGroup), (std::vector<double>{37, 31.5, 108, 57}));
    // Written as centre less half the width: 173 / 2 = 86.5 either side of x = 580. The group
    // checked next has the same centre, 510 + 70.
    EXPECT_EQ(bounds(scene.Timer->Background), (std::vector<double>{580 - 86.5, 24, 173, 72}));
    EXPECT_EQ(bounds(scene.Timer->VisualGroup), (std::vector<double>{510, 36.5, 140, 39}));
    // The 5 x 7 board (700 x 1064) is scaled to the container's height less the fit margin.
    EXPECT_DOUBLE_EQ(scene.View()->XScale(), (920.0 - BOARD_FIT_MARGIN) / 1064.0);
    // Back to front: background, frame, header, board, then the indicator above all.
    EXPECT_EQ(scene.Child(0), scene.Visuals.Background);
    EXPECT_EQ(scene.Child(1), scene.Visuals.GameContainer);
    EXPECT_EQ(scene.Child(2), scene.Visuals.Header);
    EXPECT_EQ(scene.Child(3), scene.View());
    EXPECT_EQ(scene.Child(scene.NumChildren() - 1), scene.Indicator->GreenArrow);
}

// The driver's "game" member reads the board, its view and the scene: a paused Hard match
// with the player's line 3 drawn and the computer to move.
TEST_F(SceneTest, TheAdapterDumpsTheMatchAsTheBoardHasIt)
{
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    TapLine(scene, 3);
    scene.Pause();
    const nlohmann::json dump = Dump();
    EXPECT_EQ(dump["difficulty"], 3);
    EXPECT_EQ(dump["size"], nlohmann::json({5, 7}));
    EXPECT_EQ(dump["state"], "paused");
    // One line on an empty board closes no box, so the turn has passed on and both scores are
    // still 0.
    EXPECT_EQ(dump["turn"], "computer");
    EXPECT_EQ(dump["scores"], nlohmann::json({0, 0}));
    EXPECT_EQ(dump["moves_left"], 81);
    EXPECT_EQ(dump["lines"], "..P" + std::string(79, '.'));
    EXPECT_EQ(dump["boxes"], std::string(35, '.'));
    EXPECT_TRUE(dump["hover"].is_null());
    EXPECT_TRUE(dump["highlight"].is_null());
    EXPECT_EQ(dump["interactive"], false);
    EXPECT_EQ(dump["turn_stack"], nlohmann::json({0, 1}));
    // The computer's step is under way: it highlights its line 200 ms after its turn began.
    Wait(250);
    // The wait of 250 ms ends between the highlight at 200 ms and the drawing of the line at 400
    // ms. The match is still paused here, so this also shows that a pause does not stop a computer
    // step already begun.
    ASSERT_TRUE(Dump()["highlight"].is_number());
    EXPECT_EQ(scene.View()->HighlightLine(Dump()["highlight"].get<int>())->Parent(), scene.View()->Layer2());
}

TEST_F(SceneTest, AFullBoardPausesTheSceneSoTimeOverCannotFollow)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const GameBoard& board = *scene.GameBoard;
    const int last = LastLineOfEasyBoard(board);
    // The box under the open line stays uncredited, which leaves 19 of 20: 10 for the player and 9
    // for the computer. The last tap makes it 11 to 9, a win.
    const Position p = AllDrawnBut(board, {last}, 10);
    ASSERT_TRUE(app::BoardAdapter::ApplyPosition(p.lines, p.boxes));
    EXPECT_EQ(Dump()["cards"], nlohmann::json({" 10", "  9"}));
    Wait(5000);
    TapLine(scene, last);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "won");
    EXPECT_EQ(Dump()["state"], "paused");
    const std::string frozen = Dump()["timer"];
    // Longer than a whole two minute match, so a clock that still ran would have reached time over
    // and recorded a loss on top of the win.
    Wait(200000);
    EXPECT_EQ(Dump()["timer"], frozen);
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Stat("Easy", "Lost"), 0);
    EXPECT_EQ(Stat("Easy", "Wins"), 1);
}

TEST_F(SceneTest, TimeOverFirstThenTheComputerFillsTheBoardBehindThePopup)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const GameBoard& board = *scene.GameBoard;
    // Row 1 is a corridor: its three inner walls are open, so every one of them captures and
    // the computer draws all three, one every 400 ms.
    const std::vector<int> open = {LineId(board, 2, 1, 2, 2), LineId(board, 3, 1, 3, 2),
                                   LineId(board, 4, 1, 4, 2)};
    // The three open walls touch all four boxes of row 1, so 16 boxes are credited, 8 to each
    // side. The computer then takes the four that are left, hence 8 to 12 at the end.
    const Position p = AllDrawnBut(board, open, 8);
    ASSERT_TRUE(app::BoardAdapter::ApplyPosition(p.lines, p.boxes));
    const double created = scene.Timer->StartingTime;
    // Steps frame by frame to stop just short of 118.9 s. Time over comes at the first tick after
    // 119 s, about 100 ms on, while the computer's first line needs 400 ms; passing the turn much
    // earlier would let the board fill first.
    while (Now() + FRAME_MS < created + 118900)
        Frame();
    // A prepared position leaves the turn with the player, so it has to be handed over explicitly.
    ASSERT_TRUE(app::BoardAdapter::PassTurnToComputer());
    Log();
    Wait(2000);
    EXPECT_EQ(Dump()["moves_left"], 0);
    EXPECT_EQ(Dump()["scores"], nlohmann::json({8, 12}));
    EXPECT_EQ(Dump()["cards"], nlohmann::json({"  8", " 12"}));
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "timesup");
    const auto log = Log();
    // Time over sends a tag but no analytics event. An event or a second tag here would mean that
    // the board filled behind the popup had been recorded as another result.
    EXPECT_TRUE(Entries(log, "analytics").empty());
    EXPECT_EQ(Entries(log, "tag").size(), 1u);
    EXPECT_EQ(Stat("Easy", "Lost"), 1);
    EXPECT_EQ(Stat("Easy", "Wins"), 0);
}

// A counter already at the largest count stays there: it is never wrapped to a negative
// number that the player tag and the file would then carry.
TEST_F(SceneTest, AResultCounterAtTheLimitStaysThere)
{
    for (const bool won : {true, false})
    {
        SCOPED_TRACE(won ? "won" : "lost");
        // A fresh engine has a new save folder, so the result of the previous round cannot reach
        // this one.
        StartEngine(Device{});
        GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
        const char* counter = won ? "Wins" : "Lost";
        Data()["Stats"]["Easy"][counter] = game::GameDataHelper::MAX_COUNT;
        Wait(40000);
        Log();
        // The 0 reports a full board and so ends the match, although no line has been drawn.
        scene.UpdateScoreBoard(won ? 11 : 9, won ? 9 : 11, 0);
        EXPECT_EQ(Stat("Easy", counter), game::GameDataHelper::MAX_COUNT);
        EXPECT_EQ(Entries(Log(), "tag"),
                  std::vector<nlohmann::json>{nlohmann::json::array(
                      {"tag", won ? "won:easy" : "lost:easy", game::GameDataHelper::MAX_COUNT})});
    }
}

// The board's final report decides the match on the scores alone; the time comes from the
// timer's last tick.
TEST_F(SceneTest, OnlyAStrictlyGreaterScoreWins)
{
    struct Case
    {
        int player, computer;
        const char* popup;
        const char* event;
        const char* counter;
        const char* tag;
    };
    // The scores add up to the 20 boxes of the Easy board. The draw is the border case: 10 to 10
    // counts as lost in the popup, the event, the counter and the tag alike.
    const Case cases[] = {{11, 9, "won", "level:win", "Wins", "won:easy"},
                          {10, 10, "lost", "level:lost", "Lost", "lost:easy"},
                          {9, 11, "lost", "level:lost", "Lost", "lost:easy"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.player) + " to " + std::to_string(c.computer));
        StartEngine(Device{});
        GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
        Wait(40000);
        Log();
        scene.UpdateScoreBoard(c.player, c.computer, 0);
        ASSERT_EQ(Popups().size(), 1u);
        EXPECT_EQ(Popups()[0]->Kind, c.popup);
        const auto log = Log();
        EXPECT_EQ(Entries(log, "analytics"), std::vector<nlohmann::json>{nlohmann::json::array(
                                                 {"analytics", c.event, c.player, "Easy"})});
        EXPECT_EQ(Entries(log, "tag"), std::vector<nlohmann::json>{nlohmann::json::array({"tag", c.tag, 1})});
        // Read back from disk, so the result must already have been written, not just changed in
        // memory.
        EXPECT_EQ(SavedFile()["Stats"]["Easy"][c.counter], 1);
        EXPECT_EQ(Dump()["cards"], nlohmann::json({Card(c.player), Card(c.computer)}));
        // The one report of a match: a second full-board report records nothing more.
        scene.UpdateScoreBoard(c.player, c.computer, 0);
        EXPECT_EQ(Popups().size(), 1u);
        EXPECT_EQ(Stat("Easy", c.counter), 1);
        // After a loss the key may be absent. value() then gives 0, where operator[] would add a
        // null entry to the live data.
        EXPECT_EQ(Data().value("WinsEasy", 0), std::string(c.popup) == "won" ? 1 : 0);
    }
}

TEST_F(SceneTest, FastWinsEarnOneAchievementOfTheirModeOnly)
{
    struct Case
    {
        Difficulty difficulty;
        double ms;
        const char* earned; // nullptr: none
    };
    // The limits are inclusive and only the tightest one met counts: 30000 ms earns the 30 second
    // achievement alone, 30001 ms falls to the 45 second one and 45001 ms earns none. Hard has
    // achievements of its own, and Extreme gets nothing even for 20 s.
    const Case cases[] = {
        {DIFFICULTY_NORMAL, 30000, BEAT_COMPUTER_IN_30_SECS},
        {DIFFICULTY_NORMAL, 30001, BEAT_COMPUTER_IN_45_SECS},
        {DIFFICULTY_NORMAL, 45000, BEAT_COMPUTER_IN_45_SECS},
        {DIFFICULTY_NORMAL, 45001, nullptr},
        {DIFFICULTY_HARD, 25000, BEAT_COMPUTER_IN_30_SECS_HARD},
        {DIFFICULTY_HARD, 44000, BEAT_COMPUTER_IN_45_SECS_HARD},
        {DIFFICULTY_EXTREME, 20000, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(DifficultyNumber(c.difficulty)) + " in " + std::to_string(c.ms));
        StartEngine(Device{}, {{"ExtremeModeTut", true}});
        GameScene& scene = StartMatch(c.difficulty);
        // The field holds milliseconds in spite of its name. It is set right before the report,
        // with no frame between, because a tick could replace it.
        scene.Timer->PassedSeconds = c.ms;
        scene.UpdateScoreBoard(11, 9, 0);
        const auto record = AchievementsFactory::Get().LoadLocalAchievements();
        if (c.earned)
            EXPECT_EQ(record, nlohmann::json({{c.earned, true}}));
        else
            EXPECT_TRUE(record.empty()) << record;
    }
}

TEST_F(SceneTest, AMatchOfExactly1800FramesIsAWinWithin30Seconds)
{
    // Frame times are rounded multiples of 1000/60, so their difference over 1800 frames can
    // land a hair above 30000 ms; the match still lasted exactly 30 s.
    const double starting = 167 * 1000.0 / 60;
    const double now = (167 + 1800) * 1000.0 / 60;
    // Guards the premise: were the difference not above 30000, the test would pass without trying
    // the rounding. The slack must stay below 1 ms, since 30001 ms has to miss this limit.
    ASSERT_GT(now - starting, 30000.0);
    StartEngine(Device{});
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    scene.Timer->PassedSeconds = now - starting;
    scene.UpdateScoreBoard(11, 9, 0);
    EXPECT_EQ(AchievementsFactory::Get().LoadLocalAchievements(),
              nlohmann::json({{BEAT_COMPUTER_IN_30_SECS, true}}));
}

TEST_F(SceneTest, AWinPostsHundredthsOnAppleAndMillisecondsOnAndroid)
{
    // The same 23456 ms is posted as 2346 on the iPhone, which is 2345.6 hundredths rounded rather
    // than cut off, and unchanged on the other device.
    const std::pair<const char*, double> cases[] = {{"iPhone", 2346}, {"Desktop", 23456}};
    for (const auto& [model, posted] : cases)
    {
        SCOPED_TRACE(model);
        Device device;
        device.model = model;
        StartEngine(device, {{"GameCenterConnected", true}});
        GameScene& scene = StartMatch(DIFFICULTY_HARD);
        scene.Timer->PassedSeconds = 23456;
        Log();
        scene.UpdateScoreBoard(20, 15, 0);
        const auto submits = Entries(Log(), "gamenet");
        std::vector<double> values;
        // The journal keeps other game network calls under the same kind, so only entries marked
        // as submits are read; their fourth element is the posted value.
        for (const auto& entry : submits)
            if (entry[1] == "submit")
                values.push_back(entry[3].get<double>());
        // With no submits at all the loop below would check nothing and the test would still pass.
        ASSERT_FALSE(values.empty());
        for (double v : values)
            EXPECT_EQ(v, posted);
    }
}

TEST_F(SceneTest, TheFirstWinOfAModeMarksABestTimeAndASlowerOneDoesNot)
{
    // All three matches share one engine and save, so each time is measured against the earlier
    // ones: 40000 is the first, 50000 is slower, 39000 beats 40000.
    const std::pair<double, bool> wins[] = {{40000, true}, {50000, false}, {39000, true}};
    for (const auto& [ms, best] : wins)
    {
        SCOPED_TRACE(ms);
        GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
        scene.Timer->PassedSeconds = ms;
        scene.UpdateScoreBoard(12, 8, 0);
        auto* won = dynamic_cast<WonPopup*>(scene.GameStatusPopupWindow.Get());
        ASSERT_TRUE(won);
        EXPECT_EQ(won->HighScore, best);
        // Leaves the finished match by its popup, so that the next round starts without it. The
        // scene and the popup must not be used after this.
        TapNamed("playagain");
        Wait(1000);
    }
    EXPECT_EQ(Data()["BestTimeEasy"], 39000);
    EXPECT_EQ(Data()["WinsEasy"], 3);
}

TEST_F(SceneTest, PausingDuringTheComputersMoveLetsItLandButHoldsTheClock)
{
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    Wait(2000);
    TapLine(scene, 1);
    TapNamed("pause"); // the computer's line is 400 ms away
    const std::string held = Dump()["timer"];
    // Long enough for the computer's line at 400 ms, and more than a second, so a clock that still
    // ran would show a different time.
    Wait(1500);
    EXPECT_NE(Dump()["lines"].get<std::string>().find('C'), std::string::npos);
    // The computer's line closed no box, so the turn came back even though the match is paused.
    EXPECT_EQ(Dump()["turn"], "player");
    EXPECT_EQ(Dump()["timer"], held);
    EXPECT_EQ(Dump()["state"], "paused");
}

TEST_F(SceneTest, ABoardFilledBehindThePausePopupEndsTheMatchInItsPlace)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const GameBoard& board = *scene.GameBoard;
    const std::vector<int> open = {LineId(board, 2, 1, 2, 2), LineId(board, 3, 1, 3, 2),
                                   LineId(board, 4, 1, 4, 2)};
    const Position p = AllDrawnBut(board, open, 8);
    ASSERT_TRUE(app::BoardAdapter::ApplyPosition(p.lines, p.boxes));
    ASSERT_TRUE(app::BoardAdapter::PassTurnToComputer());
    // Tapped before the first of the computer's lines. The three lines take about 1200 ms, well
    // inside the wait, and end the match at 8 to 12.
    TapNamed("pause");
    Wait(3000);
    // A count of one shows that the result popup took the place of the pause popup instead of
    // opening on top of it.
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "lost");
    EXPECT_EQ(Dump()["state"], "paused");
    EXPECT_EQ(Stat("Easy", "Lost"), 1);
}

TEST_F(SceneTest, LeavingThroughThePausePopupRecordsNothing)
{
    StartMatch(DIFFICULTY_HARD);
    Wait(5000);
    Log();
    // The whole file is compared later, so a change to any entry would show. SavedFile gives null
    // when there is no file, which covers a file created on leaving as well.
    const nlohmann::json savedBefore = SavedFile();
    TapNamed("pause");
    Wait(1000);
    TapNamed("playagain");
    Wait(1000);
    EXPECT_EQ(GameScene::Current(), nullptr);
    EXPECT_EQ(SceneManager::Get().CurrentScene()->Kind(), std::string("menu"));
    const auto log = Log();
    EXPECT_TRUE(Entries(log, "analytics").empty());
    EXPECT_TRUE(Entries(log, "tag").empty());
    EXPECT_EQ(SavedFile(), savedBefore);
    EXPECT_EQ(Stat("Hard", "Lost"), 0);
}

TEST_F(SceneTest, TheFirstExtremeMatchWaitsBehindTheTutorial)
{
    StartMatch(DIFFICULTY_EXTREME);
    EXPECT_EQ(Dump()["state"], "paused");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "extreme_tutorial");
    // Far longer than one tick, so the unchanged 02:00 proves that the clock is held while the
    // tutorial is open.
    Wait(20000);
    EXPECT_EQ(Dump()["timer"], "02:00");
    TapNamed("letsplay");
    EXPECT_EQ(Dump()["state"], "running");
    EXPECT_EQ(SavedFile()["ExtremeModeTut"], true);
    Wait(1500);
    // With 1.5 s played, 118.5 s are left, shown as 01:58.
    EXPECT_EQ(Dump()["timer"], "01:58");

    // Leaves and starts Extreme again on the same save: the stored flag must now keep the tutorial
    // away.
    TapNamed("pause");
    Wait(1000);
    TapNamed("playagain");
    Wait(1000);
    StartMatch(DIFFICULTY_EXTREME);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Dump()["state"], "running");
}

TEST_F(SceneTest, DriverPositionIsRefusedWhenBoxesAndSidesDisagree)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const GameBoard& board = *scene.GameBoard;
    // A valid position to spoil in two ways: an owner for a box that is still open, and no owner
    // for one that is closed.
    const Position full = AllDrawnBut(board, {LastLineOfEasyBoard(board)}, 10);
    std::string lonely = full.boxes;
    lonely[0] = 'P'; // box (1, 1) still misses its top
    std::string ownerless = full.boxes;
    // Boxes are stored row by row, so index 1 is box (2, 1), whose four sides are all drawn.
    ownerless[1] = '.';
    EXPECT_FALSE(app::BoardAdapter::ApplyPosition(full.lines, lonely));
    EXPECT_FALSE(app::BoardAdapter::ApplyPosition(full.lines, ownerless));
    // A refused position must leave the board as it was, with no line drawn.
    EXPECT_EQ(Dump()["lines"], std::string(static_cast<size_t>(board.Model().LineCount()), '.'));

    ASSERT_TRUE(app::BoardAdapter::ApplyPosition(full.lines, full.boxes));
    EXPECT_EQ(Dump()["turn"], "player");
    EXPECT_EQ(Dump()["boxes"], full.boxes);
    EXPECT_FALSE(app::BoardAdapter::ApplyPosition(full.lines, full.boxes)); // only once, before any move
}

TEST_F(SceneTest, NoTickPulseOrComputerStepOutlivesItsScene)
{
    Data()["ExtremeModeTut"] = true;
    Wait(1000);
    // Taken once the menu has settled. The counts must match exactly at the end, so anything still
    // starting up here would upset the comparison.
    const engine::EngineStats before = Eng().Stats();
    for (Difficulty difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME, DIFFICULTY_EXTREME})
    {
        GameScene& scene = StartMatch(difficulty);
        TapLine(scene, 1); // the computer answers; Extreme then times the player's next move
        Wait(700);
        if (difficulty == DIFFICULTY_NORMAL)
        {
            scene.UpdateScoreBoard(0, 1, 0); // an end-of-match popup, left by its button
            Wait(1000);
        }
        else
        {
            TapNamed("pause");
            Wait(1000);
        }
        TapNamed("playagain");
        // Gives the way back to the menu time to finish, so that its passing tweens and objects
        // are not counted as left over.
        Wait(2000);
    }
    const engine::EngineStats after = Eng().Stats();
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_EQ(after.tweens, before.tweens);
    EXPECT_EQ(after.frameListeners, before.frameListeners);
    EXPECT_EQ(after.displayObjects, before.displayObjects);
}

TEST_F(SceneTest, DestroyingTheSceneMidTurnStopsTheComputer)
{
    Data()["ExtremeModeTut"] = true;
    Wait(1000); // the main screen's music has started
    const engine::EngineStats before = Eng().Stats();
    GameScene& scene = StartMatch(DIFFICULTY_EXTREME);
    TapLine(scene, 1);
    Frame();
    // Replaces the scene directly, without pausing or leaving through a popup, so its destruction
    // alone has to cancel the pending work. The scene reference is dead from here on.
    SceneManager::Get().CreateMenuScene(); // mid computer move and mid pulse
    Log();
    Wait(3000);
    // A computer step that survived would have drawn its line within these 3 s, and its sound
    // would be in the journal.
    for (const auto& entry : Log())
        EXPECT_NE(entry[0], "sfx") << entry;
    EXPECT_EQ(Eng().Stats().tweens, before.tweens);
    EXPECT_EQ(Eng().Stats().frameListeners, before.frameListeners);
    EXPECT_EQ(Eng().Stats().timers, before.timers);
}
} // namespace scenetest
