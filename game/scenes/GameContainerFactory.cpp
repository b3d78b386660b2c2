/*
 * Lays out a nine-piece frame between a scene's header and footer. The centre rectangle is derived
 * from the content size first, and the images are then placed by their centre points from its
 * edges.
 */
#include "game/scenes/GameContainerFactory.h"

#include "engine/display/Image.h"
#include "engine/system/Engine.h"

QUILLO_SINGLETON_IMPL(game::GameContainerFactory)

namespace game
{
std::unique_ptr<GameContainer> GameContainerFactory::Create(double headerHeight, double footerHeight)
{
    const auto& content = engine::Current().Content();
    const double w = content.width;
    const double h = content.height;

    // With w = 640 this is 640 - 20 - 20 = 600, so left is 20 and right 620.
    const double centreW = w - 2 * MARGIN_X - 2 * FRAME_WIDTH;
    // Both heights plus 40 must stay below h. With h = 960 and two heights of 120 this is 680.
    const double centreH = h - headerHeight - footerHeight - 2 * FRAME_HEIGHT;
    const double left = (w - centreW) / 2;
    const double right = left + centreW;
    const double top = headerHeight + FRAME_HEIGHT;
    const double bottom = top + centreH;
    const double midX = left + centreW / 2;
    const double midY = top + centreH / 2;

    auto group = std::make_unique<GameContainer>();
    auto piece = [&group](const char* file, double pw, double ph, double cx, double cy)
    {
        // The group owns the image, so the returned pointer must not outlive it.
        auto* image = group->New<engine::Image>(file, pw, ph);
        image->SetPosition(cx, cy);
        return image;
    };
    // Draw order: centre, the four sides, then the four corners over the sides' ends.
    group->container = piece("images/gameContainer.png", centreW, centreH, midX, midY);
    // With top = 140 the strip centres on 130 and covers 120 to 140, meeting a 120-unit header
    // exactly.
    piece("images/gameContainer-top.png", centreW, FRAME_HEIGHT, midX, top - FRAME_HEIGHT / 2);
    piece("images/gameContainer-bottom.png", centreW, FRAME_HEIGHT, midX, bottom + FRAME_HEIGHT / 2);
    piece("images/gameContainer-left.png", FRAME_WIDTH, centreH, left, midY);
    piece("images/gameContainer-right.png", FRAME_WIDTH, centreH, right - FRAME_WIDTH / 2, midY);
    piece("images/gameContainer-topLeft.png", FRAME_WIDTH, FRAME_HEIGHT, left, top - FRAME_HEIGHT / 2);
    piece("images/gameContainer-topRight.png", FRAME_WIDTH, FRAME_HEIGHT, right - FRAME_WIDTH / 2,
          top - FRAME_HEIGHT / 2);
    piece("images/gameContainer-bottomLeft.png", FRAME_WIDTH, FRAME_HEIGHT, left, bottom + FRAME_HEIGHT / 2);
    piece("images/gameContainer-bottomRight.png", FRAME_WIDTH, FRAME_HEIGHT, right - FRAME_WIDTH / 2,
          bottom + FRAME_HEIGHT / 2);
    return group;
}
} // namespace game
