/*
 * Fills the scene in its constructor: a background image as large as the engine's content area,
 * then the title text, both positioned at the middle of that area.
 */
#include "game/core/PlaceholderScene.h"

#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

namespace game
{
PlaceholderScene::PlaceholderScene()
{
    const auto& content = engine::Current().Content();
    const double w = content.width;
    const double h = content.height;
    auto* background = New<engine::Image>("images/menu/background.jpg", w, h);
    background->SetPosition(w / 2, h / 2);
    auto* title = New<engine::Text>("Quillomat", "Gotham Black", 96);
    title->SetPosition(w / 2, h / 2);
}
} // namespace game
