/*
 * Turns a stereo sound held as separate left and right float samples into an MP3 or Ogg Vorbis
 * file, chosen by the file's extension. Both encoders feed the samples in chunks, flush what the
 * library still holds, and return the whole file as bytes in memory. Writing starts only after
 * encoding has succeeded, so an encoder error leaves an existing file untouched. Failures surface
 * as std::runtime_error.
 */
#include "Sounds.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace assetgen
{
namespace
{
void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to a stream that did not open leaves it in a
    // failed state.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// Both channels must hold at least Frames() samples. The LAME handle has no owner object, so each
// exit after its creation has to close it.
std::vector<unsigned char> EncodeMp3(const Stereo& sound)
{
    lame_t lame = lame_init();
    if (!lame)
        throw std::runtime_error("LAME could not be initialised");
    lame_set_in_samplerate(lame, SAMPLE_RATE);
    lame_set_out_samplerate(lame, SAMPLE_RATE);
    lame_set_num_channels(lame, 2);
    lame_set_mode(lame, JOINT_STEREO);
    // 128 kbit/s joint stereo: the synthesised music sounds the same as at 160, and the two
    // tracks are most of what a phone downloads for a match.
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 2);
    // The Info tag records the encoder delay and padding, so decoders that read it can play the
    // exact samples back; that is what lets the music loop without a gap where it is honoured.
    lame_set_bWriteVbrTag(lame, 1);
    // Applies the settings made above, so they must all come before this call.
    if (lame_init_params(lame) < 0)
    {
        lame_close(lame);
        throw std::runtime_error("LAME rejected its parameters");
    }
    std::vector<unsigned char> out;
    const size_t chunk = 8192;
    // LAME's worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes for 8192
    // frames.
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < sound.Frames(); at += chunk)
    {
        // The last chunk may be short: 10000 frames go in as 8192 and then 1808.
        const size_t n = std::min(chunk, sound.Frames() - at);
        const int bytes = lame_encode_buffer_ieee_float(lame, sound.left.data() + at, sound.right.data() + at,
                                                        static_cast<int>(n), buffer.data(),
                                                        static_cast<int>(buffer.size()));
        // Zero is a normal result: LAME holds samples back until it can complete a frame.
        if (bytes < 0)
        {
            lame_close(lame);
            throw std::runtime_error("MP3 encoding failed");
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int tail = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (tail > 0)
        out.insert(out.end(), buffer.begin(), buffer.begin() + tail);
    // The first frame was left empty for the tag; fill it in now that the totals are known.
    std::vector<unsigned char> tag(4096);
    // Must follow the flush, which settles the totals, and precede lame_close, which frees them.
    // The tag overwrites the reserved frame in place, so no later byte moves.
    const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::memcpy(out.data(), tag.data(), tagSize);
    lame_close(lame);
    return out;
}

// Copies the page at once, because its pointers refer to memory the Ogg stream reuses.
void AppendPage(std::vector<unsigned char>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

std::vector<unsigned char> EncodeOgg(const Stereo& sound)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 2, SAMPLE_RATE, 0.5f) != 0)
    {
        vorbis_info_clear(&info);
        throw std::runtime_error("Vorbis encoder could not be initialised");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "quillomat assetgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial number keeps the output identical from run to run.
    ogg_stream_init(&stream, 0x51554c4f);
    std::vector<unsigned char> out;
    {
        // Vorbis requires these three headers first, in this order. Flushing them forces out even
        // a part-filled page, so the audio starts on a fresh one.
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0)
            AppendPage(out, page);
    }
    const size_t chunk = 4096;
    // Moves every block that is ready through analysis and bitrate management into Ogg packets.
    // Only pages that are full come out here; the rest wait for the final flush.
    auto drain = [&]()
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    };
    for (size_t at = 0; at < sound.Frames(); at += chunk)
    {
        const size_t n = std::min(chunk, sound.Frames() - at);
        // The encoder owns this buffer, so it is requested anew for each chunk, and the count
        // written is reported afterwards.
        float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        std::copy_n(sound.left.data() + at, n, in[0]);
        std::copy_n(sound.right.data() + at, n, in[1]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // A count of zero marks the end of the sound, letting the encoder release its last blocks and
    // flag the final packet.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);
    // Released in reverse order of setup, as the block depends on the DSP state and that on the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
} // namespace

// The match is case-sensitive, so ".OGG" throws just as an unknown extension does.
void WriteSoundFile(const Stereo& sound, const std::filesystem::path& file)
{
    if (file.extension() == ".ogg")
        WriteBytes(file, EncodeOgg(sound));
    else if (file.extension() == ".mp3")
        WriteBytes(file, EncodeMp3(sound));
    else
        throw std::runtime_error("no encoder for " + file.string());
}
} // namespace assetgen
