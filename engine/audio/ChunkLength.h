#pragma once

struct Mix_Chunk;

namespace engine
{
// How long a decoded chunk plays (ms), from the open audio device's format: SDL_mixer converts
// every chunk to it on loading. 0 when no device is open.
double ChunkLengthMs(const Mix_Chunk& chunk);
} // namespace engine
