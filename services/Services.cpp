#include "services/Services.h"

#include "services/headless/HeadlessAnalyticsClient.h"
#include "services/headless/HeadlessFacebookClient.h"
#include "services/headless/HeadlessGameNetworkClient.h"
#include "services/headless/HeadlessPushClient.h"

#include <cassert>

namespace services
{
namespace
{
Services* gCurrent = nullptr;
}

Services& Current()
{
    assert(gCurrent && "services used before they were made");
    return *gCurrent;
}

bool HasCurrent()
{
    return gCurrent != nullptr;
}
void SetCurrent(Services* services)
{
    gCurrent = services;
}

std::unique_ptr<Services> MakeHeadlessServices()
{
    auto s = std::make_unique<Services>();
    s->analytics = std::make_unique<HeadlessAnalyticsClient>();
    s->push = std::make_unique<HeadlessPushClient>();
    s->gameNetwork = std::make_unique<HeadlessGameNetworkClient>();
    s->facebook = std::make_unique<HeadlessFacebookClient>();
    return s;
}
} // namespace services
