#include "engine/audio/SdlMixer.h"

#include "engine/audio/ChunkLength.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/SoundLength.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace engine
{
namespace
{
// alsa-lib's error handler type is variadic; a handler that ignores its arguments needs none
// of them.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

const std::string& EmptyPath()
{
    static const std::string empty;
    return empty;
}
} // namespace

void QuietAudioBackends()
{
#if defined(__linux__)
    // SDL loads libasound on demand; loading it here first gives the same library, whose
    // error handler is process-wide. Without ALSA on the machine there is nothing to quiet.
    // (Only Linux has ALSA; a page has no libraries to load at all.)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
        // The library stays loaded: SDL will use it, and the handler must outlive every call.
#endif
}

std::unique_ptr<Mixer> SdlMixer::OpenOrSilent(const std::string& assetDir, std::function<double()> now)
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
    return std::make_unique<HeadlessMixer>(assetDir, std::move(now));
}

SdlMixer::SdlMixer(std::filesystem::path assetDir) : mAssets(std::move(assetDir))
{
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Float samples: channels sum without clipping, and the limiter after the mix keeps the
    // peaks of the sum below full scale. SDL converts to whatever the device takes.
    if (Mix_OpenAudio(44100, MIX_SAMPLE_FORMAT, 2, 1024) != 0)
    {
        mOpenError = Mix_GetError();
        return;
    }
    Mix_AllocateChannels(CHANNELS);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && format == MIX_SAMPLE_FORMAT)
    {
        mLimiter = PeakLimiter(PeakLimiter::DEFAULT_CEILING, PeakLimiter::DEFAULT_RELEASE_MS, freq);
        mLimitChannels = channels;
        Mix_SetPostMix(&SdlMixer::LimitMix, this);
    }
    mOpen = true;
}

void SdlMixer::LimitMix(void* self, unsigned char* stream, int bytes)
{
    auto* mixer = static_cast<SdlMixer*>(self);
    const size_t frames =
        static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(mixer->mLimitChannels));
    mixer->mLimiter.Process(reinterpret_cast<float*>(stream), frames, mixer->mLimitChannels);
}

SdlMixer::~SdlMixer()
{
    if (mOpen)
    {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Chunks must be freed while the device is still open and no channel plays them.
    for (Sound& s : mSounds)
    {
        if (s.chunk)
            Mix_FreeChunk(s.chunk);
        if (s.music)
            Mix_FreeMusic(s.music);
    }
    if (mOpen)
        Mix_CloseAudio();
    Mix_Quit();
}

Mixer::SoundId SdlMixer::Load(const std::string& path)
{
    if (!mOpen)
        return -1;
    const std::filesystem::path file = mAssets / path;
    // A long sound decoded whole would hold about 10 MB a minute; its file is a tenth of that.
    if (const double ms = ReadSoundLengthMs(file); ms > STREAM_LONGER_THAN_MS)
        if (Mix_Music* music = Mix_LoadMUS(file.string().c_str()))
        {
            mSounds.push_back(Sound{path, nullptr, music, ms});
            return static_cast<SoundId>(mSounds.size() - 1);
        }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk)
    {
        std::cerr << "cannot load sound " << path << ": " << Mix_GetError() << "\n";
        return -1;
    }
    mSounds.push_back(Sound{path, chunk, nullptr, ChunkLengthMs(*chunk)});
    return static_cast<SoundId>(mSounds.size() - 1);
}

double SdlMixer::LengthMs(SoundId sound) const
{
    return sound >= 0 && static_cast<size_t>(sound) < mSounds.size() ? mSounds[sound].lengthMs : 0;
}

const std::string& SdlMixer::PathOf(SoundId sound) const
{
    return sound >= 0 && static_cast<size_t>(sound) < mSounds.size() ? mSounds[sound].path : EmptyPath();
}

bool SdlMixer::IsStreamed(SoundId sound) const
{
    return sound >= 0 && static_cast<size_t>(sound) < mSounds.size() && mSounds[sound].music;
}

int SdlMixer::StreamChannel() const
{
    return mStreamChannel >= 0 && Mix_PlayingMusic() ? mStreamChannel : -1;
}

void SdlMixer::HaltStream()
{
    Mix_HaltMusic();
    mStreamChannel = -1;
    mStreamSound = -1;
}

int SdlMixer::FindFreeChannel(int first, int last) const
{
    if (!mOpen)
        return -1;
    first = std::max(first, 0);
    last = std::min(last, CHANNELS - 1);
    for (int ch = first; ch <= last; ++ch)
        if (!IsPlaying(ch))
            return ch;
    return -1;
}

int SdlMixer::Play(SoundId sound, int channel, int loops, double fadeInMs)
{
    if (!mOpen || sound < 0 || static_cast<size_t>(sound) >= mSounds.size())
        return -1;
    if (channel != -1 && !Valid(channel))
        return -1;
    const int ms = static_cast<int>(std::lround(fadeInMs));
    if (Mix_Music* music = mSounds[sound].music)
    {
        if (channel == -1)
            channel = FindFreeChannel();
        if (!Valid(channel))
            return -1;
        // Halted first: SDL_mixer would otherwise wait, blocking, for a fade-out still running.
        HaltStream();
        Mix_HaltChannel(channel);
        Mix_VolumeMusic(Mix_Volume(channel, -1));
        // The stream counts plays where a channel counts repeats.
        const int plays = loops < 0 ? -1 : loops + 1;
        if ((ms > 0 ? Mix_FadeInMusic(music, plays, ms) : Mix_PlayMusic(music, plays)) != 0)
            return -1;
        mStreamChannel = channel;
        mStreamSound = sound;
        return channel;
    }
    Mix_Chunk* chunk = mSounds[sound].chunk;
    const int played =
        ms > 0 ? Mix_FadeInChannel(channel, chunk, loops, ms) : Mix_PlayChannel(channel, chunk, loops);
    // A channel plays one sound: a chunk started where the stream plays replaces it.
    if (played >= 0 && played == StreamChannel())
        HaltStream();
    return played;
}

void SdlMixer::SetVolume(int channel, double volume)
{
    if (!Valid(channel))
        return;
    const int v = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
    Mix_Volume(channel, v);
    if (channel == StreamChannel())
        Mix_VolumeMusic(v);
}

double SdlMixer::Volume(int channel) const
{
    return Valid(channel) ? static_cast<double>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME : 0;
}

void SdlMixer::FadeOut(int channel, double ms)
{
    if (!Valid(channel))
        return;
    const int fade = static_cast<int>(std::lround(ms));
    if (channel == StreamChannel())
    {
        if (fade <= 0 || !Mix_FadeOutMusic(fade))
            HaltStream();
        return;
    }
    if (fade > 0)
        Mix_FadeOutChannel(channel, fade);
    else
        Mix_HaltChannel(channel);
}

void SdlMixer::Stop(int channel)
{
    if (!Valid(channel))
        return;
    if (channel == StreamChannel())
        HaltStream();
    Mix_HaltChannel(channel);
}

bool SdlMixer::IsPlaying(int channel) const
{
    return Valid(channel) && (Mix_Playing(channel) != 0 || channel == StreamChannel());
}

Mixer::SoundId SdlMixer::PlayingOn(int channel) const
{
    if (!IsPlaying(channel))
        return -1;
    if (channel == StreamChannel())
        return mStreamSound;
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    for (size_t i = 0; i < mSounds.size(); ++i)
        if (mSounds[i].chunk == chunk)
            return static_cast<SoundId>(i);
    return -1;
}
} // namespace engine
