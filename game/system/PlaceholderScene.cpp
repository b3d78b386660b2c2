#include "game/system/PlaceholderScene.h"

#include "game/popups/BasePopupFactory.h"
#include "game/system/Constants.h"
#include "game/system/SceneManager.h"
#include "game/system/Sheets.h"

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"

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

    // Once a game scene can be made, the stand-in offers the three modes under the names the
    // main screen's buttons have, so a match can be started (also by the driver) before the
    // main screen exists.
    if (!SceneManager::IsLoaded() || !SceneManager::Get().gameFactory || !BasePopupFactory::IsLoaded() ||
        !Sheets::IsLoaded())
        return;
    const struct
    {
        const char* name;
        const char* frame;
        int difficulty;
    } modes[] = {{"easy", "EasyButton", DIFFICULTY_NORMAL},
                 {"hard", "HardButton", DIFFICULTY_HARD},
                 {"extreme", "ExtremeButton", DIFFICULTY_EXTREME}};
    double y = h / 2 + 150;
    for (const auto& mode : modes)
    {
        const auto frame = Sheets::Get().Sheet2Info.GetFrameIndex(mode.frame);
        if (!frame)
            continue;
        const int difficulty = mode.difficulty;
        auto button = BasePopupFactory::Get().CreateButton2(Sheets::Get().Sheet2, *frame, [difficulty](const auto&) {
            SceneManager::Get().CreateGameScene(difficulty);
        });
        button->SetName(mode.name);
        button->SetPosition(w / 2, y);
        Add(std::move(button));
        y += 110;
    }
}
} // namespace game
