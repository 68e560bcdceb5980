// Writes the seed corpora of the WAVE and Ogg fuzz targets: a tiny valid file of each kind and
// a truncated copy. Run by hand when the seeds need remaking:
//   make_sound_seeds <source>/tests/fuzz/corpus
#include "soundfiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
    bool write(const std::filesystem::path& path, const std::string& bytes)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    using namespace soundtest;
    const std::filesystem::path corpus = argv[1];

    const std::string wave = riff({chunk("fmt ", fmtBody(2, 8000, 16)), chunk("LIST", "INFO"), chunk("data", std::string(16, '\x10'))});
    const std::string ogg = encodeOgg(1, 8000, 200);
    if (ogg.empty())
    {
        std::fprintf(stderr, "the encoder refused the format\n");
        return 1;
    }
    const bool ok = write(corpus / "wave" / "tiny.wav", wave) && write(corpus / "wave" / "truncated.wav", wave.substr(0, wave.size() - 5))
                    && write(corpus / "ogg" / "tiny.ogg", ogg) && write(corpus / "ogg" / "truncated.ogg", ogg.substr(0, ogg.size() * 3 / 4));
    return ok ? 0 : 1;
}
