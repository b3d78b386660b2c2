#pragma once

#include "engine/audio/Mixer.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
// The mixer without a device: every channel's state on the engine clock. A sound's length is
// decoded once at Load; a channel is busy until its start + length * (loops + 1) (for ever
// with loops -1), until a fade-out's end, or until Stop.
class HeadlessMixer : public Mixer
{
  public:
    HeadlessMixer(std::filesystem::path assetDir, std::function<double()> now);
    ~HeadlessMixer() override;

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
    void Step(double nowMs) override;

    // Registers a sound of a known length without a file (tests of the bookkeeping).
    SoundId AddSound(const std::string& path, double lengthMs);
    // When the channel falls silent on its own or by a fade (ms); infinity for a loop
    // without end; negative when silent.
    double EndsAt(int channel) const;

  private:
    struct Sound
    {
        std::string path;
        double lengthMs = 0;
    };
    struct Channel
    {
        SoundId sound = -1;
        double startMs = 0;
        double endMs = 0; // infinity for endless loops
        int loops = 0;
        double volume = 1;
        double fadeInMs = 0;
        bool fadingOut = false;
    };
    double Now() const;
    bool Valid(int channel) const { return channel >= 0 && channel < CHANNELS; }
    bool Busy(const Channel& c) const;
    // Decodes the file to learn its length; negative when it cannot be decoded.
    double DecodeLength(const std::filesystem::path& file);

    std::filesystem::path mAssets;
    std::function<double()> mNowFn;
    double mLastStep = 0;
    std::vector<Sound> mSounds;
    std::array<Channel, CHANNELS> mChannels;
    bool mDecoderOpen = false;
};
} // namespace engine
