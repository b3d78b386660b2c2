#include "game/popups/ExtremeModeTutPopup.h"

#include "game/system/AnalyticsHelper.h"
#include "game/system/Sheets.h"

#include "engine/display/Image.h"

namespace game
{
QUILLO_SINGLETON_IMPL(ExtremeModeTutPopup)

void ExtremeModeTutPopup::Show(std::function<void()> closeCallBack)
{
    auto& factory = BasePopupFactory::Get();
    auto& sheets = Sheets::Get();
    auto popup = std::make_shared<ExtremeTutPopup>();
    factory.CreateCloseableBasePopup("images/info_popup/Background.png", 700, 900, popup);
    popup->Kind = "extreme_tutorial";
    popup->CloseCallBack = std::move(closeCallBack);
    mLast = popup;

    // Both ways out (LetsPlay and the close button) come here; a second press while closing is
    // ignored, so the callback runs once.
    std::weak_ptr<ExtremeTutPopup> weak = popup;
    popup->Close = [weak]
    {
        auto self = weak.lock();
        if (!self || !self->IsLive())
            return;
        self->BaseClose();
        if (self->CloseCallBack)
            self->CloseCallBack();
    };

    const std::pair<const char*, double> frames[] = {{"ExtremeModeHeading", -325},
                                                     {"ExtremeMode-Msg1", -225},
                                                     {"ExtremeMode-Msg2", -65},
                                                     {"ExtremeMode-Msg3", 95}};
    for (const auto& [name, y] : frames)
    {
        const auto index = sheets.Sheet2Info.GetFrameIndex(name);
        if (!index)
            continue;
        auto image = std::make_unique<engine::Image>(sheets.Sheet2, *index);
        image->SetPosition(0, y);
        popup->Add(std::move(image));
    }
    if (const auto index = sheets.Sheet2Info.GetFrameIndex("LetsPlay"))
    {
        auto letsPlay = factory.CreateButton2(sheets.Sheet2, *index,
                                              [weak](const engine::TouchEvent&)
                                              {
                                                  if (auto self = weak.lock(); self && self->Close)
                                                      self->Close();
                                              });
        letsPlay->SetName("letsplay");
        letsPlay->SetPosition(0, 255);
        popup->Add(std::move(letsPlay));
    }

    popup->Show();
    if (AnalyticsHelper::IsLoaded())
        AnalyticsHelper::Get().Event(AnalyticsHelper::EXTREME_TUTORIAL_CLICKED);
}
} // namespace game
