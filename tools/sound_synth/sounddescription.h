// The interface sounds' description: each sound a length and layers of tones and noise with
// their envelopes, read from the editable text beside the sound generator, and the synthesis of
// a sound into samples.
#pragma once

#include <string>
#include <vector>

namespace tools
{
    // One layer of a sound: a tone (a wave sweeping from one frequency to another) or noise
    // (white, through a low-pass filter), shaped by a linear attack and an exponential decay.
    struct sSoundLayer
    {
        bool noise = false;
        std::string wave = "sine"; // tones: sine, triangle or square
        double start = 0.0;        // seconds from the sound's start
        double length = 0.0;       // seconds
        double frequency = 0.0;    // Hz at the layer's start (tones)
        double frequencyTo = 0.0;  // Hz at its end (tones)
        double gain = 0.5;
        double attack = 0.002;     // seconds to full level
        double decay = 0.0;        // seconds for the level to fall to 1/e after the attack; 0 holds
        double lowpass = 0.0;      // Hz (noise); 0 leaves it white
    };

    struct sSound
    {
        std::string file; // relative to the data folder
        double length = 0.0;
        int rate = 44100;
        std::vector<sSoundLayer> layers;
        int line = 0;

        // The sample count of the described length at the rate.
        int frames() const;
    };

    // Reads a description. Throws std::runtime_error naming the line for unknown keywords,
    // waves or keys, bad numbers, layers outside their sound and repeated files.
    std::vector<sSound> readSoundDescription(const std::string& path);
    std::vector<sSound> parseSoundDescription(const std::string& text);

    // The sound's mono samples, frames() of them, within -1..1.
    std::vector<float> synthesiseSound(const sSound& sound);
}
