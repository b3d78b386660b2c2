/*
 * Turns key presses into the taps and cursor steps that a player would make by touch. Init
 * subscribes OnKey to the engine's keys, and OnKey tries its cases from top to bottom, where the
 * first match consumes the key. Alerts and open popups decide who receives it: Covered withholds
 * the board cursor, and TopCarousel lets a popup's slides take Left and Right before the board
 * does.
 */
#include "app/KeyboardHelper.h"

#include "game/game/BoardCursor.h"
#include "game/popups/BasePopupFactory.h"
#include "game/scenes/GameScene.h"

#include "engine/system/Engine.h"

QUILLO_SINGLETON_IMPL(app::KeyboardHelper)

namespace app
{
using game::BasePopupFactory;
using game::BoardCursor;
using game::CursorStep;
using game::GameScene;

namespace
{
// Alerts are counted first, and the popup factory is asked only if it is loaded.
bool Covered()
{
    // A popup or an alert takes every touch, so the board under it takes no key either.
    if (engine::Current().GetAlerts().Count() > 0)
        return true;
    return BasePopupFactory::IsLoaded() && !BasePopupFactory::Get().OpenPopups().empty();
}

// The carousel of the top popup, while nothing (an alert) lies above that popup.
engine::Carousel* TopCarousel()
{
    if (engine::Current().GetAlerts().Count() > 0 || !BasePopupFactory::IsLoaded())
        return nullptr;
    const auto popups = BasePopupFactory::Get().OpenPopups();
    return popups.empty() ? nullptr : popups.back()->Carousel();
}
} // namespace

void KeyboardHelper::Init()
{
    auto& keys = engine::Current().GetKeys();
    // Zero means no subscription yet. A repeated Init drops the earlier one, so that one press is
    // not handled twice.
    if (mSubscription)
        keys.Unsubscribe(mSubscription);
    mSubscription = keys.Subscribe([](const engine::KeyEvent& e)
                                   { return KeyboardHelper::IsLoaded() && KeyboardHelper::Get().OnKey(e); });
}

bool KeyboardHelper::TapButton(const std::string& name)
{
    // Goes by the focus ring's candidates; if several share the name, the first is tapped. False
    // lets the caller try another name.
    for (engine::DisplayObject* candidate : engine::Current().GetFocusRing().Candidates())
        if (candidate->Name() == name)
        {
            engine::FocusRing::Tap(*candidate);
            return true;
        }
    return false;
}

bool KeyboardHelper::OnKey(const engine::KeyEvent& event)
{
    // Other phases are left unhandled, so a press acts once and its release does nothing.
    if (event.phase != engine::KeyPhase::Pressed)
        return false;
    auto& engine = engine::Current();
    auto& ring = engine.GetFocusRing();
    const std::string& key = event.name;

    if (key == "F11")
    {
        // Repeats are consumed without acting; otherwise holding the key would keep flipping the
        // screen mode.
        if (!event.repeat)
            engine.SetFullscreen(!engine.IsFullscreen());
        return true;
    }
    if (key == "Tab")
    {
        if (event.shift)
            ring.Previous();
        else
            ring.Next();
        return true;
    }

    GameScene* scene = GameScene::Current();
    // Null without a match scene, under a popup or alert, or after the match has ended. The cases
    // below need to test just this pointer.
    BoardCursor* cursor = scene && !Covered() && !scene->MatchEnded() ? scene->Cursor.get() : nullptr;

    if (key == "Return" || key == "Keypad Enter" || key == "Space")
    {
        if (event.repeat)
            return true;
        // The ring is asked first; the cursor draws only if the ring had nothing to press, so one
        // key never does both.
        if (!ring.Press() && cursor)
            cursor->Press();
        return true;
    }
    if (key == "Escape")
    {
        if (event.repeat)
            return true;
        // An alert's last button is the one that commits to least ("Not Now", "Remind Me
        // Later", "Okay"): Escape is that answer.
        if (const auto buttons = engine.GetAlerts().TopButtons(); !buttons.empty())
        {
            engine::FocusRing::Tap(*buttons.back());
            return true;
        }
        // "close" is tried only when no reachable "resume" was found. The key counts as handled
        // even if neither exists.
        if (Covered())
            TapButton("resume") || TapButton("close");
        else if (scene && !scene->MatchEnded())
            TapButton("pause");
        return true;
    }
    static const std::pair<const char*, CursorStep> ARROWS[] = {{"Left", CursorStep::Left},
                                                                {"Right", CursorStep::Right},
                                                                {"Up", CursorStep::Up},
                                                                {"Down", CursorStep::Down}};
    // Must come before the arrow loop, which would consume Left and Right. Up and Down pass on to
    // it and do nothing under a popup.
    if (engine::Carousel* carousel = TopCarousel(); carousel && (key == "Left" || key == "Right"))
    {
        if (key == "Left")
            carousel->Previous();
        else
            carousel->Next();
        return true;
    }
    for (const auto& [name, step] : ARROWS)
        if (key == name)
        {
            if (cursor)
            {
                // The cursor takes over from the ring: Return now draws.
                ring.Clear();
                cursor->Step(step);
            }
            // An arrow is consumed even when there is no cursor to move.
            return true;
        }
    return false;
}
} // namespace app
