#include "game/scenes/SceneTestFixture.h"

#include "engine/display/Image.h"

namespace scenetest
{
class GameContainerTest : public SceneTest
{
};

TEST_F(GameContainerTest, NinePiecesFrameTheCentreBetweenHeaderAndFooter)
{
    StartEngine({640, 960}); // content 800 x 1200: a centre of 760 x 920 from y = 140
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const GameContainer& frame = *scene.Visuals.GameContainer;
    struct Piece
    {
        const char* file;
        double left, top, width, height;
    };
    // In draw order. The left pieces straddle the centre's left edge; the right ones end on
    // its right edge.
    const Piece pieces[] = {
        {"images/gameContainer.png", 20, 140, 760, 920},
        {"images/gameContainer-top.png", 20, 120, 760, 20},
        {"images/gameContainer-bottom.png", 20, 1060, 760, 20},
        {"images/gameContainer-left.png", 15, 140, 10, 920},
        {"images/gameContainer-right.png", 770, 140, 10, 920},
        {"images/gameContainer-topLeft.png", 15, 120, 10, 20},
        {"images/gameContainer-topRight.png", 770, 120, 10, 20},
        {"images/gameContainer-bottomLeft.png", 15, 1060, 10, 20},
        {"images/gameContainer-bottomRight.png", 770, 1060, 10, 20},
    };
    ASSERT_EQ(frame.NumChildren(), std::size(pieces));
    for (size_t i = 0; i < std::size(pieces); ++i)
    {
        const auto* image = dynamic_cast<const engine::Image*>(frame.Child(i));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Path(), pieces[i].file);
        const engine::Bounds b = image->ContentBounds();
        EXPECT_EQ(std::vector<double>({b.left, b.top, b.width, b.height}),
                  std::vector<double>({pieces[i].left, pieces[i].top, pieces[i].width, pieces[i].height}))
            << pieces[i].file;
    }
    EXPECT_EQ(frame.container, frame.Child(0));
    // The 4 x 5 board (560 x 760) fits unscaled and is centred on the centre image.
    EXPECT_DOUBLE_EQ(scene.View()->XScale(), 1.0);
    EXPECT_DOUBLE_EQ(scene.View()->X(), 400 - 280);
    EXPECT_DOUBLE_EQ(scene.View()->Y(), 140 + 460 - 380);
}
} // namespace scenetest
