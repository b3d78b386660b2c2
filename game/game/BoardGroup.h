#pragma once

#include "engine/display/Group.h"

#include <memory>

namespace game
{
// A display group that tells whoever holds its token when it is destroyed. The board keeps
// raw pointers to its display group and layers after the game scene has taken ownership of
// them; the token is how it knows those pointers are still safe to look at, so that
// IsGameActive never reads a freed group.
class BoardGroup : public engine::Group
{
  public:
    BoardGroup() : mAlive(std::make_shared<bool>(true)) {}
    ~BoardGroup() override { *mAlive = false; }

    std::shared_ptr<const bool> Token() const { return mAlive; }

  private:
    std::shared_ptr<bool> mAlive;
};
} // namespace game
