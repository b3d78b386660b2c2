#pragma once

#include "Synth.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen
{
struct SoundAsset
{
    std::string path; // "sounds/Button.mp3"; the extension picks the encoder (.mp3 or .ogg)
    std::function<Stereo()> render;
};

// The effects and the two music loops, in the order they are listed for the game.
std::vector<SoundAsset> AllSounds();

Stereo ButtonClick();
Stereo PlayerMoveTok();
Stereo ComputerMoveTok();
Stereo CaptureChime();
// Loops: a whole number of bars whose note and reverb tails are folded into their start, so the
// last sample runs on into the first.
Stereo MenuLoop();
Stereo GameLoop();

// Encodes to MP3 (LAME, 44.1 kHz stereo, with the encoder-delay tag) or Ogg Vorbis.
void WriteSoundFile(const Stereo& sound, const std::filesystem::path& file);
} // namespace assetgen
