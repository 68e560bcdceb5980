// Ogg Vorbis encoding of whole sounds in memory through libvorbisenc: the interface sounds'
// generator and the sound tests' fixtures use it.
#pragma once

#include <string>
#include <vector>

namespace tools
{
    // Encodes interleaved samples (-1..1, frames x channels) at the rate and the VBR quality
    // (-0.1..1). With onePagePerPacket every audio packet gets a page of its own, so even a short
    // sound spans several pages. Empty when the encoder refuses the format.
    std::string encodeOggVorbis(const std::vector<float>& interleaved, int channels, long rate, float quality,
                                bool onePagePerPacket = false);
}
