/*
 * Publishes the engine and then the services through process-wide current pointers, and clears
 * each one again on teardown.
 */
#include "app/Session.h"

#include "app/Startup.h"

#include "game/save/Settings.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "engine/system/Engine.h"

#include <utility>

namespace app
{
Session::Session(std::unique_ptr<engine::Engine> engine) : mEngine(std::move(engine))
{
    engine::SetCurrent(mEngine.get());
}

Session::~Session()
{
    ShutdownModules();
    if (mServices)
    {
        // Cleared before the reset, so nothing can reach a half-destroyed set through the current
        // pointer.
        services::SetCurrent(nullptr);
        mServices.reset();
    }
    mEngine.reset();
    // Cleared only after the reset, so the engine stays current while its own destructor runs.
    engine::SetCurrent(nullptr);
}

void Session::StartServices()
{
    if (mEngine->IsHeadless())
    {
        // Answers set by an earlier run in this process would otherwise carry over.
        services::HeadlessScript::Get().Reset();
        mServices = services::MakeHeadlessServices();
    }
    else
    {
        services::DesktopOptions options;
        options.documentsDir = mEngine->GetFiles().DocumentsDir();
        options.analyticsCollectorUrl = game::Settings::Get().String("analytics.collectorUrl");
        options.facebookDialogUrl = game::Settings::Get().String("facebook.dialogUrl");
        mServices = services::MakeDesktopServices(options);
    }
    services::SetCurrent(mServices.get());
}
} // namespace app
