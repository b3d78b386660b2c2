#include "engine/audio/SoundLength.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace engine
{
namespace
{
// Frames at the mixer's rate to ms, in the order ChunkLengthMs divides a decoded chunk.
double FramesToMs(double frames)
{
    return frames / MIXER_RATE * 1000.0;
}

double OggLengthMs(const std::filesystem::path& file)
{
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0)
        return -1;
    double ms = -1;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (info && info->rate == MIXER_RATE && frames >= 0)
        ms = FramesToMs(static_cast<double>(frames));
    ov_clear(&vf);
    return ms;
}

double Mp3LengthMs(const std::filesystem::path& file)
{
    // mpg123_init is needed once per process before 1.27 and harmless after.
    static const bool ready = mpg123_init() == MPG123_OK;
    if (!ready)
        return -1;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (!handle)
        return -1;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    double ms = -1;
    long rate = 0;
    int channels = 0, encoding = 0;
    // The scan walks every frame header (no decoding), so the count is exact, gapless
    // trimming included, as the decoder will play it.
    if (mpg123_open(handle, file.c_str()) == MPG123_OK)
    {
        if (mpg123_scan(handle) == MPG123_OK &&
            mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate == MIXER_RATE)
        {
            const off_t frames = mpg123_length(handle);
            if (frames >= 0)
                ms = FramesToMs(static_cast<double>(frames));
        }
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return ms;
}

bool StartsWith(const std::string& head, const char* magic)
{
    return head.rfind(magic, 0) == 0;
}
} // namespace

double ReadSoundLengthMs(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char bytes[4] = {};
    if (!in.read(bytes, sizeof bytes))
        return -1;
    const std::string head(bytes, sizeof bytes);
    if (StartsWith(head, "OggS"))
        return OggLengthMs(file);
    // An MP3 starts with an ID3 tag or straight with a frame's sync bits.
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    if (StartsWith(head, "ID3") || (b0 == 0xFF && (b1 & 0xE0) == 0xE0))
        return Mp3LengthMs(file);
    return -1;
}
} // namespace engine
