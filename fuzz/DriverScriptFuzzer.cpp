// A driver script played whole against the headless game, as `--script` plays it: the
// script parser, every command and whatever the game does in between. Each input gets a
// fresh documents folder and engine, and a budget of frames so a long `wait` ends.
#include "FuzzSupport.h"

#include "app/Config.h"
#include "app/Driver.h"
#include "app/Dump.h"
#include "app/Startup.h"

#include "game/save/JsonHelper.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "engine/platform/SafeFile.h"

#include <sstream>

namespace
{
constexpr int64_t FRAME_BUDGET = 20000; // about five and a half minutes of game time

// `screenshot FILE` writes wherever FILE says; a fuzzed script must not write outside its
// folder, so those lines become dumps.
std::string Harmless(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script, line;
    while (std::getline(in, line))
    {
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line.compare(first, 10, "screenshot") == 0)
            line = "dump";
        script += line + "\n";
    }
    return script;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-driver");
    fuzzsupport::Clear(docs);

    app::Config config;
    config.headless = true;
    config.docs = docs;
    config.assets = QUILLO_ASSET_DIR;
    config.settings = std::filesystem::path(QUILLO_SOURCE_DIR) / "settings" / "settings.json";
    config.seed = 1;
    config.date = app::ParseDate("2024-05-06 10:00:00");
    auto engineConfig = app::MakeEngineConfig(config, 1714989600, 1);
    engineConfig.headless = true;
    auto eng = engine::Engine::Create(engineConfig).Value();
    engine::SetCurrent(eng.get());
    if (!app::PreparePlatform(config.settings))
        std::abort();
    services::HeadlessScript::Get().Reset();
    auto clients = services::MakeHeadlessServices();
    services::SetCurrent(clients.get());
    {
        std::istringstream script(Harmless(data, size));
        std::ostringstream out, err;
        app::Driver driver(
            *eng, [] { app::StartApplication(); }, out, err);
        driver.SetStop([&] { return eng->FrameCount() >= FRAME_BUDGET; });
        const int status = driver.Run(script);
        if (status != 0 && status != 2)
            std::abort();
        // Whatever the script did, the dump and the save file still read.
        app::DumpState(*eng);
        const auto save = engine::SafeFile::Read(docs / "quillomat.txt", game::JsonHelper::MAX_BYTES);
        if (save.status == engine::SafeFile::Status::Ok && !game::JsonHelper::Decode(save.text).is_object())
        {
            std::fprintf(stderr, "the game wrote a save file that does not decode\n");
            std::abort();
        }
    }
    app::ShutdownModules();
    services::SetCurrent(nullptr);
    clients.reset();
    eng.reset();
    engine::SetCurrent(nullptr);
    return 0;
}
