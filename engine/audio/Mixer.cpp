#include "engine/audio/Mixer.h"

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/SdlMixer.h"

namespace engine
{
std::unique_ptr<Mixer> Mixer::CreateSdl(const std::string& assetDir, std::function<double()> now)
{
    auto mixer = std::make_unique<SdlMixer>(assetDir);
    if (mixer->Open())
        return mixer;
    // No device (no sound card, the sound server refused): keep the bookkeeping so the game
    // behaves the same, only silently.
    mixer.reset();
    return CreateHeadless(assetDir, std::move(now));
}

std::unique_ptr<Mixer> Mixer::CreateHeadless(const std::string& assetDir, std::function<double()> now)
{
    return std::make_unique<HeadlessMixer>(assetDir, std::move(now));
}
} // namespace engine
