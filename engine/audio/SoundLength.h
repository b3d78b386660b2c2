#pragma once

#include <filesystem>

namespace engine
{
// The rate both mixers open the device at; a sound's length is counted in its frames.
constexpr int MIXER_RATE = 44100;

// The length in ms of an MP3 or Ogg Vorbis file at MIXER_RATE, read from the file's own
// frames and headers by the decoders SDL_mixer plays it with, without decoding the audio and
// without an audio device. Negative for another format, a file recorded at another rate
// (its length then depends on the resampling), or a file that cannot be read.
double ReadSoundLengthMs(const std::filesystem::path& file);
} // namespace engine
