#pragma once

#include "engine/audio/Mixer.h"
#include "engine/audio/PeakLimiter.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine
{
// Keeps the sound system's libraries from writing to the terminal themselves (ALSA prints a
// page of errors for every device it cannot open on a machine without a sound card). The
// mixer still says, in one line, when there is no device.
void QuietAudioBackends();

// The mixer through SDL2_mixer: 32 channels. Short sounds are decoded whole into memory; a
// long one (music) stays compressed in its file and is streamed through SDL_mixer's one music
// stream, on whichever channel it is played: it then counts as that channel's sound (busy,
// volume, fades, stop). One long sound plays at a time; starting another replaces it.
class SdlMixer : public Mixer
{
  public:
    // The mixer on the audio device or, when no device can be opened, the headless
    // bookkeeping (said once on stderr), so the program runs on silently. `now` reads the
    // engine clock (ms), for that bookkeeping.
    static std::unique_ptr<Mixer> OpenOrSilent(const std::string& assetDir, std::function<double()> now);

    // Opens the audio device; Open() tells whether that worked.
    explicit SdlMixer(std::filesystem::path assetDir);
    ~SdlMixer() override;
    bool Open() const { return mOpen; }
    // Why the device did not open (SDL's words), when it did not.
    const std::string& OpenError() const { return mOpenError; }

    SoundId Load(const std::string& path) override;
    double LengthMs(SoundId sound) const override;
    const std::string& PathOf(SoundId sound) const override;
    int FindFreeChannel(int first = 0, int last = CHANNELS - 1) const override;
    int Play(SoundId sound, int channel, int loops = 0, double fadeInMs = 0) override;
    void SetVolume(int channel, double volume) override;
    double Volume(int channel) const override;
    void FadeOut(int channel, double ms) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    SoundId PlayingOn(int channel) const override;
    void Step(double) override {}

    // Whether the sound is streamed from its file rather than decoded whole.
    bool IsStreamed(SoundId sound) const;
    // Sounds longer than this are streamed.
    static constexpr double STREAM_LONGER_THAN_MS = 8000;

  private:
    struct Sound
    {
        std::string path;
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr; // streamed instead
        double lengthMs = 0;
    };
    // SDL_mixer's post-mix callback: the limiter over the finished float mix.
    static void LimitMix(void* self, unsigned char* stream, int bytes);
    bool Valid(int channel) const { return mOpen && channel >= 0 && channel < CHANNELS; }
    // The channel the music stream is playing on now, or -1.
    int StreamChannel() const;
    void HaltStream();

    std::filesystem::path mAssets;
    std::vector<Sound> mSounds;
    bool mOpen = false;
    int mStreamChannel = -1;   // the channel the stream was last started on
    SoundId mStreamSound = -1; // and what it plays
    std::string mOpenError;
    // Runs on the audio thread, on the finished mix only; nothing else touches it.
    int mLimitChannels = 2;
    PeakLimiter mLimiter{PeakLimiter::DEFAULT_CEILING, PeakLimiter::DEFAULT_RELEASE_MS, 44100};
};
} // namespace engine
