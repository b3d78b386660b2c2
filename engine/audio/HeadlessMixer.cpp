#include "engine/audio/HeadlessMixer.h"

#include "engine/audio/ChunkLength.h"
#include "engine/audio/SoundLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>
#include <limits>
#include <map>
#include <system_error>
#include <tuple>

namespace engine
{
namespace
{
constexpr double FOREVER = std::numeric_limits<double>::infinity();

const std::string& EmptyPath()
{
    static const std::string empty;
    return empty;
}

// Lengths decoded by any headless mixer of this process, so the many engines a test run
// makes decode each file once. Keyed by the file and its size and time, so a regenerated
// asset is decoded anew.
struct LengthKey
{
    std::string file;
    uintmax_t size;
    int64_t mtime;
    // Spelled out: the browser build's C++ library has no three-way comparison of strings.
    bool operator<(const LengthKey& o) const
    {
        return std::tie(file, size, mtime) < std::tie(o.file, o.size, o.mtime);
    }
};
std::map<LengthKey, double>& LengthCache()
{
    static std::map<LengthKey, double> cache;
    return cache;
}
} // namespace

HeadlessMixer::HeadlessMixer(std::filesystem::path assetDir, std::function<double()> now)
    : mAssets(std::move(assetDir)), mNowFn(std::move(now))
{
}

HeadlessMixer::~HeadlessMixer()
{
    if (mDecoderOpen)
    {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

double HeadlessMixer::Now() const
{
    return mNowFn ? mNowFn() : mLastStep;
}

double HeadlessMixer::DecodeLength(const std::filesystem::path& file)
{
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return -1;
    const auto mtime = std::filesystem::last_write_time(file, ec);
    const LengthKey key{file.string(), size, ec ? 0 : static_cast<int64_t>(mtime.time_since_epoch().count())};
    if (auto hit = LengthCache().find(key); hit != LengthCache().end())
        return hit->second;
    // Read from the headers where the format allows: no audio device, no decoding.
    if (const double ms = ReadSoundLengthMs(file); ms >= 0)
    {
        LengthCache()[key] = ms;
        return ms;
    }

    if (!mDecoderOpen)
    {
        // SDL_mixer decodes only into an open device's format; the "dummy" driver gives one
        // without a sound card and plays nothing. The hint is put back so that a window
        // opened later in the process still gets the real device.
        const char* old = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const std::string previous = old ? old : "";
        const bool hadPrevious = old != nullptr;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (hadPrevious)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.c_str());
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!audio)
        {
            std::cerr << "cannot start the audio decoder: " << SDL_GetError() << "\n";
            return -1;
        }
        // Never paired with Mix_Quit here: that would unload the decoders for every mixer.
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_SAMPLE_FORMAT, 2, 1024) != 0)
        {
            std::cerr << "cannot open the audio decoder: " << Mix_GetError() << "\n";
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return -1;
        }
        mDecoderOpen = true;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
        return -1;
    const double ms = ChunkLengthMs(*chunk);
    Mix_FreeChunk(chunk);
    LengthCache()[key] = ms;
    return ms;
}

Mixer::SoundId HeadlessMixer::Load(const std::string& path)
{
    const double ms = DecodeLength(mAssets / path);
    if (ms < 0)
    {
        std::cerr << "cannot load sound " << path << "\n";
        return -1;
    }
    return AddSound(path, ms);
}

Mixer::SoundId HeadlessMixer::AddSound(const std::string& path, double lengthMs)
{
    mSounds.push_back(Sound{path, std::max(0.0, lengthMs)});
    return static_cast<SoundId>(mSounds.size() - 1);
}

double HeadlessMixer::LengthMs(SoundId sound) const
{
    return sound >= 0 && static_cast<size_t>(sound) < mSounds.size() ? mSounds[sound].lengthMs : 0;
}

const std::string& HeadlessMixer::PathOf(SoundId sound) const
{
    return sound >= 0 && static_cast<size_t>(sound) < mSounds.size() ? mSounds[sound].path : EmptyPath();
}

bool HeadlessMixer::Busy(const Channel& c) const
{
    return c.sound >= 0 && Now() < c.endMs;
}

int HeadlessMixer::FindFreeChannel(int first, int last) const
{
    first = std::max(first, 0);
    last = std::min(last, CHANNELS - 1);
    for (int ch = first; ch <= last; ++ch)
        if (!Busy(mChannels[ch]))
            return ch;
    return -1;
}

int HeadlessMixer::Play(SoundId sound, int channel, int loops, double fadeInMs)
{
    if (sound < 0 || static_cast<size_t>(sound) >= mSounds.size())
        return -1;
    if (channel == -1)
        channel = FindFreeChannel();
    if (!Valid(channel))
        return -1;
    Channel& c = mChannels[channel];
    const double now = Now();
    c.sound = sound;
    c.startMs = now;
    c.loops = loops;
    c.fadeInMs = std::max(0.0, fadeInMs);
    c.fadingOut = false;
    c.endMs = loops < 0 ? FOREVER : now + mSounds[sound].lengthMs * (loops + 1);
    return channel;
}

void HeadlessMixer::SetVolume(int channel, double volume)
{
    if (Valid(channel))
        mChannels[channel].volume = std::clamp(volume, 0.0, 1.0);
}

double HeadlessMixer::Volume(int channel) const
{
    return Valid(channel) ? mChannels[channel].volume : 0;
}

void HeadlessMixer::FadeOut(int channel, double ms)
{
    if (!Valid(channel) || !Busy(mChannels[channel]))
        return;
    Channel& c = mChannels[channel];
    if (ms <= 0)
    {
        Stop(channel);
        return;
    }
    c.fadingOut = true;
    c.endMs = std::min(c.endMs, Now() + ms);
}

void HeadlessMixer::Stop(int channel)
{
    if (!Valid(channel))
        return;
    Channel& c = mChannels[channel];
    c.sound = -1;
    c.fadingOut = false;
    c.endMs = 0;
}

bool HeadlessMixer::IsPlaying(int channel) const
{
    return Valid(channel) && Busy(mChannels[channel]);
}

Mixer::SoundId HeadlessMixer::PlayingOn(int channel) const
{
    return IsPlaying(channel) ? mChannels[channel].sound : -1;
}

double HeadlessMixer::EndsAt(int channel) const
{
    return IsPlaying(channel) ? mChannels[channel].endMs : -1;
}

void HeadlessMixer::Step(double nowMs)
{
    mLastStep = nowMs;
    for (int ch = 0; ch < CHANNELS; ++ch)
        if (mChannels[ch].sound >= 0 && !Busy(mChannels[ch]))
            Stop(ch);
}
} // namespace engine
