#pragma once

#include "game/core/Singleton.h"

#include <string>

namespace game
{
// Tells the player, once, that progress is not being saved and why: the first report of
// engine::StorageHealth (a documents folder that cannot be written to, a full disk, a browser
// that refuses storage) shows as an alert. The game plays on from memory.
class StorageAlert
{
    QUILLO_SINGLETON(StorageAlert)
  public:
    static constexpr const char* TITLE = "Progress Not Saved";
    static constexpr const char* BUTTON = "Okay";

    ~StorageAlert();
    // Once the first scene is up: a report made before shows now, a later one when it comes.
    void Init();
};
} // namespace game
