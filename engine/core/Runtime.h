#pragma once

#include "engine/core/ContentArea.h"
#include "engine/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine
{
class Alerts;
class AppEvents;
class Clock;
class Device;
class Files;
class FocusRing;
class Fonts;
class FrameListeners;
class Group;
class Journal;
class Keys;
class Mixer;
class Random;
class Stage;
class Timers;
class Tweens;
enum class Phase;

// The running engine as its modules reach it through Current(): its parts, and the few calls
// they make on it. The Engine (engine/system/Engine.h), which owns the parts and runs the
// frame loop, is the one kind there is. A module includes this header and the headers of the
// parts it uses, so no folder below the Engine's includes it.
class Runtime
{
  public:
    virtual ~Runtime() = default;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    virtual const ContentArea& Content() const = 0;
    virtual Stage& GetStage() = 0;
    // The stage's root group.
    virtual Group& Root() = 0;
    virtual Clock& GetClock() = 0;
    virtual Random& GetRandom() = 0;
    virtual Timers& GetTimers() = 0;
    virtual FrameListeners& GetFrameListeners() = 0;
    virtual Tweens& GetTweens() = 0;
    virtual Mixer& GetMixer() = 0;
    virtual Alerts& GetAlerts() = 0;
    virtual Files& GetFiles() = 0;
    virtual Device& GetDevice() = 0;
    virtual AppEvents& GetAppEvents() = 0;
    virtual Journal& GetJournal() = 0;
    virtual Fonts& GetFonts() = 0;
    virtual Keys& GetKeys() = 0;
    virtual FocusRing& GetFocusRing() = 0;

    // Queues a touch phase at content coordinates; it is dispatched at the next step.
    virtual void QueueTouch(Phase phase, double x, double y, int touchId = 1) = 0;
    // The mouse position over the content as of the last step, or none.
    virtual const std::optional<Point>& PointerPosition() const = 0;
    // Full screen in the window (the desktop's resolution, letterboxed); headless only the
    // flag changes.
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsFullscreen() const = 0;
    // Diagnostic console line: journal ["console", text]; also printed to stderr in a verbose
    // window.
    virtual void Console(const std::string& text) = 0;

    // Display objects report their life: made, destroyed, and removed (which cancels the
    // timers, frame listeners and tweens bound to the object).
    virtual void OnObjectRemoved(uint64_t objectId) = 0;
    virtual void OnObjectCreated() = 0;
    virtual void OnObjectDestroyed() = 0;

  protected:
    Runtime() = default;
};

// The running engine; set by whoever owns it (main, or a test).
Runtime& Current();
bool HasCurrent();
void SetCurrent(Runtime* runtime);
} // namespace engine
