#pragma once

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class DisplayObject;
class Group;

// Native-style alerts, drawn as a modal overlay above everything (popups included): a
// title, a message and one to three buttons. Non-blocking: Show returns at once and the
// callback runs later with the pressed button's index (1 = first), or 0 when the alert was
// cancelled. While an alert is shown it takes every touch. Several alerts stack; the newest
// is on top. Showing writes ["alert", title] to the journal; cancelling ["alert-cancel"].
// An alert given no button gets one "OK" button. The keyboard's focus ring goes to the first
// button of the alert on top whenever one comes to the top, so Return answers it at once.
class Alerts
{
  public:
    using Callback = std::function<void(int buttonIndex)>;
    struct Info
    {
        uint64_t id = 0;
        std::string title, message;
        std::vector<std::string> buttons;
    };

    Alerts();
    ~Alerts();
    uint64_t Show(std::string title, std::string message, std::vector<std::string> buttons,
                  Callback callback);
    // Takes the alert off the screen; its callback runs with 0. Unknown ids are ignored.
    void Cancel(uint64_t id);
    // The top-most alert, if any.
    std::optional<Info> Top() const;
    // Presses button n (1-based) of the top-most alert; false when there is none or n is out of range.
    bool Press(int n);
    // The top-most alert's buttons on screen, first to last; empty with no alert. The keyboard
    // presses them as a touch would.
    std::vector<DisplayObject*> TopButtons() const;
    size_t Count() const;

  private:
    struct Entry;
    // Gives every alert its overlay visual, newest on top.
    void Rebuild();
    void BuildVisual(Entry& entry);
    // Puts the focus ring on the first button of the alert on top, if there is one.
    void FocusTop();
    // Takes alert `id` off the screen and calls its callback with `button` (0 = cancelled).
    bool Finish(uint64_t id, int button);
    std::vector<std::unique_ptr<Entry>> mAlerts;
    uint64_t mNextId = 1;
};
} // namespace engine
