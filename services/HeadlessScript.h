#pragma once

#include "engine/core/Result.h"

#include <optional>
#include <string>

namespace services
{
// How the headless service clients answer, as the driver's `service NAME ARGS` lines set it.
// One per process: the driver may set it before `start`, and the clients read it when they
// answer, so a line takes effect for every later call.
class HeadlessScript
{
  public:
    static HeadlessScript& Get();

    // Takes one `service` line: `service` is NAME, `args` the rest of the line (for
    // `facebook dialog TEXT` the TEXT is kept verbatim). Refuses a line that says nothing
    // this accepts; the state is then unchanged.
    //   gamenet player ALIAS | gamenet player none
    //   facebook login ok|cancel, facebook friends ID,ID,..., facebook dialog TEXT,
    //   facebook request ok|error, url
    engine::Status Set(const std::string& service, const std::string& args);

    // Back to the defaults (tests, and each in-process run).
    void Reset();

    // The player every later connection loads; nothing for `player none` (the default).
    const std::optional<std::string>& GameNetPlayer() const { return mGameNetPlayer; }
    // How every later Facebook login ends (default: ok).
    bool FacebookLoginOk() const { return mFacebookLoginOk; }
    // How every later Facebook graph request ends (default: ok).
    bool FacebookRequestOk() const { return mFacebookRequestOk; }
    // The answer text of the next apprequests dialog, already in the URL-encoded form the
    // real dialog reports (from `friends`), or verbatim (from `dialog`). Taking it clears it.
    const std::optional<std::string>& FacebookDialogAnswer() const { return mFacebookDialogAnswer; }
    std::optional<std::string> TakeFacebookDialogAnswer();

  private:
    std::optional<std::string> mGameNetPlayer;
    bool mFacebookLoginOk = true;
    bool mFacebookRequestOk = true;
    std::optional<std::string> mFacebookDialogAnswer;
};
} // namespace services
