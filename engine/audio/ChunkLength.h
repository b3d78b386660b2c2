#pragma once

#include <SDL_audio.h>

struct Mix_Chunk;

namespace engine
{
// The sample format both mixers open the device with: float, so that channels sum without
// clipping before the window's limiter. SDL_mixer closes an open device that another opening
// asks for in a different format, so the two must agree.
constexpr SDL_AudioFormat MIX_SAMPLE_FORMAT = AUDIO_F32SYS;

// How long a decoded chunk plays (ms), from the open audio device's format: SDL_mixer converts
// every chunk to it on loading. 0 when no device is open.
double ChunkLengthMs(const Mix_Chunk& chunk);
} // namespace engine
