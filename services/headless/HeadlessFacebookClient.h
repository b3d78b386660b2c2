#pragma once

#include "services/FacebookClient.h"

#include "engine/core/Liveness.h"

#include <memory>

namespace services
{
// Records every call as a ["facebook", ...] journal entry and answers on the next frame as
// HeadlessScript says at the moment of the answer: a login ends as `service facebook login`
// says, a graph request as `service facebook request` says, and an apprequests dialog reports
// the answer set by `service facebook friends`/`dialog` (taking it), or an empty answer (the
// dialog closed without anyone chosen) when none is set.
class HeadlessFacebookClient : public FacebookClient
{
  public:
    HeadlessFacebookClient();
    ~HeadlessFacebookClient() override;

    void Login(const std::string& appId, Listener listener,
               const std::vector<std::string>& permissions) override;
    void Request(const std::string& path, const std::string& method, const FacebookParams& params) override;
    void ShowDialog(const std::string& name, const FacebookParams& params) override;
    void PublishInstall(const std::string& appId) override;

  private:
    // Delivers `event` on the next frame to the listener of the latest login then.
    void Deliver(FacebookEvent event);
    Listener mListener;
    engine::Liveness mLife;
};
} // namespace services
