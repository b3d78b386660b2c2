#pragma once

#include "game/core/Singleton.h"

#include "engine/display/Group.h"

#include <memory>

namespace engine
{
class Image;
}

namespace game
{
// The framed area between the game scene's header and footer: a centre image and eight frame
// pieces around it, all in content units.
class GameContainer : public engine::Group
{
  public:
    // The centre image: the area the board scales and centres itself on, and whose touches
    // (outside the lines) it watches.
    engine::Image* container = nullptr;
};

class GameContainerFactory
{
    QUILLO_SINGLETON(GameContainerFactory)
  public:
    static constexpr double MARGIN_X = 10;     // between the frame and the screen's sides
    static constexpr double FRAME_HEIGHT = 20; // top and bottom pieces
    static constexpr double FRAME_WIDTH = 10;  // left and right pieces

    // Builds the frame between the scene's header and footer (their heights) over the whole
    // content width. Not parented.
    std::unique_ptr<GameContainer> Create(double headerHeight, double footerHeight);
};
} // namespace game
