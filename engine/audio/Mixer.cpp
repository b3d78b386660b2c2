#include "engine/audio/Mixer.h"

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/SdlMixer.h"

#include <SDL.h>

#include <iostream>

namespace engine
{
std::unique_ptr<Mixer> Mixer::CreateSdl(const std::string& assetDir, std::function<double()> now)
{
    auto mixer = std::make_unique<SdlMixer>(assetDir);
    if (mixer->Open())
        return mixer;
    // No device (no sound card, the sound server refused): keep the bookkeeping so the game
    // behaves the same, only silently, and say so once.
    std::cerr << "no sound device (" << mixer->OpenError() << "): the game runs silent\n";
    mixer.reset();
    // The silent mixer still decodes sounds to know their lengths, which needs an open
    // device; the audio subsystem is started again on the driver that always has one.
    if (SDL_WasInit(SDL_INIT_AUDIO))
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return CreateHeadless(assetDir, std::move(now));
}

std::unique_ptr<Mixer> Mixer::CreateHeadless(const std::string& assetDir, std::function<double()> now)
{
    return std::make_unique<HeadlessMixer>(assetDir, std::move(now));
}
} // namespace engine
