#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Journal;

// Numbered mixer channels (0 .. CHANNELS-1). In the window it plays through SDL2_mixer
// (SdlMixer); headless it keeps the same bookkeeping on the engine clock (a channel is busy
// for its sound's length, fades and volumes are tracked) and plays nothing (HeadlessMixer).
class Mixer
{
  public:
    static constexpr int CHANNELS = 32;
    using SoundId = int; // index into the loaded sounds; -1 = none

    virtual ~Mixer() = default;

    // Loads a sound file whole into memory (paths relative to the asset folder). Returns -1
    // and reports on stderr when the file cannot be decoded.
    virtual SoundId Load(const std::string& path) = 0;
    virtual double LengthMs(SoundId sound) const = 0;
    virtual const std::string& PathOf(SoundId sound) const = 0;

    // A channel that is not playing, searched from `first` to `last` (inclusive); -1 if none.
    virtual int FindFreeChannel(int first = 0, int last = CHANNELS - 1) const = 0;
    // Plays on the channel: loops = 0 once, -1 forever; with an optional fade-in. Returns
    // the channel, or -1 when it could not start.
    virtual int Play(SoundId sound, int channel, int loops = 0, double fadeInMs = 0) = 0;
    virtual void SetVolume(int channel, double volume) = 0; // 0..1
    virtual double Volume(int channel) const = 0;
    virtual void FadeOut(int channel, double ms) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual SoundId PlayingOn(int channel) const = 0; // -1 when silent

    // Called once per frame with the engine clock (the headless mixer ends finished sounds).
    virtual void Step(double nowMs) = 0;
};
} // namespace engine
