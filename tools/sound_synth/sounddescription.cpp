// Reading the sound description and synthesising its sounds: oscillators, filtered noise,
// envelopes, and a mix kept below full scale.
#include "sounddescription.h"

#include "descriptionlines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>

namespace tools
{
    namespace
    {
        double parseNumber(const std::string& word, int line, double low, double high)
        {
            return parseNumberAt(word, line, low, high);
        }

        // The length test comes first so that size() - 4 cannot wrap, and it demands a character
        // before the extension. "ui/click_1.ogg" passes, while "Click.ogg", "/a.ogg" and
        // "../a.ogg" do not.
        bool isPlainFile(const std::string& name)
        {
            if (name.size() < 5 || name.substr(name.size() - 4) != ".ogg" || name.front() == '/' || name.find("..") != std::string::npos)
                return false;
            return std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '.';
            });
        }

        // The layer's keys; each is checked against the layer kind's list.
        void applyKeys(sSoundLayer& layer, const std::map<std::string, std::string>& keys, int line)
        {
            // The layer's noise flag must be set already, because it decides whether "to" or
            // "lowpass" is accepted; the wrong one for the kind ends in the error branch.
            for (const auto& [key, value] : keys)
            {
                if (key == "gain")
                    layer.gain = parseNumber(value, line, 0.0, 1.0);
                else if (key == "attack")
                    layer.attack = parseNumber(value, line, 0.0, 10.0);
                else if (key == "decay")
                    layer.decay = parseNumber(value, line, 0.0, 10.0);
                else if (key == "to" && !layer.noise)
                    layer.frequencyTo = parseNumber(value, line, 1.0, 20000.0);
                else if (key == "lowpass" && layer.noise)
                    layer.lowpass = parseNumber(value, line, 1.0, 20000.0);
                else
                    failAtLine(line, "no key '" + key + "' here");
            }
        }

        // The phase is in radians and may grow past a full turn, as the sine wraps it. Any wave
        // name other than triangle and square gives a sine.
        double oscillator(const std::string& wave, double phase)
        {
            const double s = std::sin(phase);
            // The arcsine of a sine is a triangle between -pi/2 and pi/2, which the factor brings
            // to -1..1.
            if (wave == "triangle")
                return 2.0 / M_PI * std::asin(s);
            if (wave == "square")
                return std::tanh(4.0 * s); // rounded edges: no aliasing buzz at these pitches
            return s;
        }
    }

    int sSound::frames() const
    {
        // Rounds to the nearest frame: 0.25 seconds at 44100 Hz gives 11025.
        return static_cast<int>(std::lround(length * rate));
    }

    // One pass over the entries, in which a layer belongs to the sound line most recently read.
    // The code relies on failAtLine not returning and on each entry having at least one word.
    std::vector<sSound> parseSoundDescription(const std::string& text)
    {
        std::vector<sSound> sounds;
        std::set<std::string> files;
        for (const sDescriptionLine& entry : splitDescription(text))
        {
            const int line = entry.number;
            const std::vector<std::string>& w = entry.words;
            const std::map<std::string, std::string>& keys = entry.keys;
            if (w[0] == "sound")
            {
                if (w.size() != 3 || !isPlainFile(w[1]))
                    failAtLine(line, "sound FILE.ogg LENGTH [rate=HZ], FILE in lower case");
                if (!files.insert(w[1]).second)
                    failAtLine(line, "the sound " + w[1] + " is described twice");
                sSound sound;
                sound.file = w[1];
                sound.length = parseNumber(w[2], line, 0.01, 30.0);
                sound.line = line;
                for (const auto& [key, value] : keys)
                {
                    if (key != "rate")
                        failAtLine(line, "no key '" + key + "' here");
                    sound.rate = static_cast<int>(parseNumberAt(value, line, 8000, 48000, true));
                }
                sounds.push_back(sound);
            }
            else if (w[0] == "tone" || w[0] == "noise")
            {
                if (sounds.empty())
                    failAtLine(line, "a layer before any sound");
                sSoundLayer layer;
                layer.noise = w[0] == "noise";
                // Walks the positional words, since a tone has its wave before the start time and
                // noise does not: the start is word 2 for a tone and word 1 for noise.
                size_t next = 1;
                if (!layer.noise)
                {
                    if (w.size() != 5)
                        failAtLine(line, "tone WAVE START LENGTH FREQUENCY [to=HZ gain= attack= decay=]");
                    layer.wave = w[next++];
                    if (layer.wave != "sine" && layer.wave != "triangle" && layer.wave != "square")
                        failAtLine(line, "a tone's wave is sine, triangle or square");
                }
                else if (w.size() != 3)
                    failAtLine(line, "noise START LENGTH [gain= attack= decay= lowpass=HZ]");
                sSound& sound = sounds.back();
                layer.start = parseNumber(w[next++], line, 0.0, sound.length);
                layer.length = parseNumber(w[next++], line, 0.001, sound.length);
                // The tolerance absorbs rounding in the sum: 0.1 + 0.2 comes out slightly above
                // 0.3 in doubles and must still fit a sound of 0.3 seconds.
                if (layer.start + layer.length > sound.length + 1e-9)
                    failAtLine(line, "the layer runs past the end of its sound");
                // Both ends get the same frequency, which means a steady pitch. This has to
                // precede applyKeys, where a "to" key replaces the end.
                if (!layer.noise)
                    layer.frequency = layer.frequencyTo = parseNumber(w[next++], line, 1.0, 20000.0);
                applyKeys(layer, keys, line);
                sound.layers.push_back(layer);
            }
            else
                failAtLine(line, "unknown keyword '" + w[0] + "'");
        }
        // Layers follow their sound line, so a sound without any can be told only after the whole
        // text is read.
        for (const sSound& sound : sounds)
            if (sound.layers.empty())
                failAtLine(sound.line, sound.file + " has no layers");
        return sounds;
    }

    std::vector<sSound> readSoundDescription(const std::string& path)
    {
        return parseDescriptionFile(path, parseSoundDescription);
    }

    // Layers are summed in double precision and the finished mix is scaled once, so the layers
    // keep their balance.
    std::vector<float> synthesiseSound(const sSound& sound)
    {
        const int frames = sound.frames();
        const double rate = sound.rate;
        std::vector<double> mix(static_cast<size_t>(frames), 0.0);
        // The state runs on from one noise layer to the next, so they do not repeat each other.
        // Adding, reordering or resizing a noise layer therefore changes the noise of those after
        // it. It must not be zero, or the generator would stay at zero.
        uint32_t noiseState = 0x9E3779B9u; // fixed, so every build makes the same file
        for (const sSoundLayer& layer : sound.layers)
        {
            const int first = static_cast<int>(std::lround(layer.start * rate));
            // Start and length are rounded separately, and the sum can overshoot. At 1.5 frames
            // each in a 3-frame sound, both round to 2, and the limit cuts the count to 1 so the
            // mix is not overrun.
            const int count = std::min(frames - first, static_cast<int>(std::lround(layer.length * rate)));
            // The fade lasts 4 ms, 176.4 frames at 44100 Hz, but at most half the layer: 100
            // frames get a fade of 50.
            const double fade = std::min(0.004 * rate, count / 2.0); // no click where a layer stops
            double phase = 0.0;
            double filtered = 0.0;
            // The share of the gap to the new input that the filter closes per frame: 1000 Hz at
            // 44100 Hz gives about 0.13. Without a low-pass it is 1, and the noise passes
            // unchanged.
            const double smoothing = layer.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * M_PI * layer.lowpass / rate) : 1.0;
            for (int i = 0; i < count; ++i)
            {
                const double t = i / rate;
                // The ramp starts at zero and is at half level after 1 ms of a 2 ms attack. The
                // test for a positive attack avoids dividing by zero.
                double level = layer.attack > 0.0 && t < layer.attack ? t / layer.attack : 1.0;
                // The decay is timed from the end of the attack, so it takes over at full level
                // without a jump.
                if (layer.decay > 0.0 && t > layer.attack)
                    level *= std::exp(-(t - layer.attack) / layer.decay);
                // Multiplies the envelope instead of replacing it, so a layer still decaying fades
                // from the level it has reached.
                if (count - i < fade)
                    level *= (count - i) / fade;
                double value = 0.0;
                if (layer.noise)
                {
                    // One xorshift step, whose three shifts together never turn a nonzero state
                    // into zero.
                    noiseState ^= noiseState << 13;
                    noiseState ^= noiseState >> 17;
                    noiseState ^= noiseState << 5;
                    // The low 16 bits are mapped to -1..1: 0 gives -1 and 65535 gives 65535 /
                    // 32767.5 - 1 = 1.
                    const double white = (noiseState & 0xFFFF) / 32767.5 - 1.0;
                    filtered += smoothing * (white - filtered);
                    value = filtered;
                }
                else
                {
                    // An exponential sweep sounds even to the ear across the whole glide.
                    const double progress = count > 1 ? double(i) / (count - 1) : 0.0;
                    // A glide from 200 to 800 Hz is at 400 Hz halfway, an octave from either end.
                    // The ratio needs a nonzero start frequency, which the parser ensures with its
                    // minimum of 1 Hz.
                    const double frequency = layer.frequency * std::pow(layer.frequencyTo / layer.frequency, progress);
                    value = oscillator(layer.wave, phase);
                    // The phase is accumulated frame by frame so the wave stays continuous while
                    // the frequency moves. It advances after the value is taken, so a tone begins
                    // at a zero crossing.
                    phase += 2.0 * M_PI * frequency / rate;
                }
                mix[static_cast<size_t>(first + i)] += layer.gain * level * value;
            }
        }
        double peak = 0.0;
        for (double v : mix)
            peak = std::max(peak, std::abs(v));
        // Only loud mixes are changed: a peak of 1.8 halves every sample, while a peak of 0.5
        // leaves the level as described.
        const double scale = peak > 0.9 ? 0.9 / peak : 1.0;
        std::vector<float> samples(mix.size());
        for (size_t i = 0; i < mix.size(); ++i)
            samples[i] = static_cast<float>(mix[i] * scale);
        return samples;
    }
}
