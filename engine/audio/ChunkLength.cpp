/*
 * Divides a chunk's byte count by the open device's frame size and rate to get its playing time.
 */
#include "engine/audio/ChunkLength.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine
{
double ChunkLengthMs(const Mix_Chunk& chunk)
{
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0)
        return 0;
    const double frameBytes = static_cast<double>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    // Stereo float at 44100 Hz: 352800 bytes / 8 / 44100 * 1000 = 1000 ms.
    return frameBytes > 0 ? chunk.alen / frameBytes / freq * 1000.0 : 0;
}
} // namespace engine
