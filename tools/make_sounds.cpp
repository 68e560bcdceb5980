// Synthesises the interface sounds from the sound description (make_sounds.txt) into Ogg Vorbis
// files in the data folder.
//
// Usage: make_sounds DESCRIPTION DATA_FOLDER
#include "oggwriter.h"
#include "outputfiles.h"
#include "sounddescription.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_sounds DESCRIPTION DATA_FOLDER\n";
        return 2;
    }
    try
    {
        const std::filesystem::path folder = argv[2];
        for (const tools::sSound& sound : tools::readSoundDescription(argv[1]))
        {
            const std::string ogg = tools::encodeOggVorbis(tools::synthesiseSound(sound), 1, sound.rate, 0.5f);
            if (ogg.empty())
                throw std::runtime_error("the encoder refused " + sound.file);
            tools::writeGeneratedFile(folder / sound.file, ogg);
        }
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_sounds: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
