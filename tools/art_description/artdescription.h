// The art description: the palette, the pages and the pictures on each, read from the editable
// text beside the art generator, and the packing that places every picture on its page.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tools
{
    // A palette colour, each channel 0..1.
    struct sArtColour
    {
        double r = 0.0;
        double g = 0.0;
        double b = 0.0;
    };

    // One picture: what to draw (kind and look), its name in the texture table and atlas map,
    // its size and where the packing put it on its page.
    struct sArtPicture
    {
        std::string kind;
        std::string name; // the texture name: the description's name plus "_" look when it has looks
        std::string look; // "" for kinds without looks; "0", "1", ... for a "frames=N" sequence
        int width = 0;
        int height = 0;
        std::map<std::string, std::string> params;
        int x = 0;
        int y = 0;
        int line = 0; // where the description declared it, for messages
    };

    // One page: a PNG of its own, and an atlas map beside it.
    struct sArtPage
    {
        std::string file; // relative to the data folder, without ".png"
        int width = 0;
        int height = 0;
        int gap = 2; // empty texels around every picture, so filtering never bleeds
        std::vector<sArtPicture> pictures;
    };

    struct sArtDescription
    {
        std::map<std::string, sArtColour> palette;
        std::vector<sArtPage> pages;
    };

    // Reads and packs a description. Throws std::runtime_error naming the line for unknown
    // keywords, kinds or colours, bad numbers, names that repeat and pictures that do not fit.
    sArtDescription readArtDescription(const std::string& path);
    sArtDescription parseArtDescription(const std::string& text);

    // The looks a kind is drawn in (each a picture of its own); empty for single-look kinds.
    const std::vector<std::string>* findLooks(const std::string& kind);
    // Whether the art generator knows how to draw the kind.
    bool isArtKind(const std::string& kind);

    // The page's PNG, atlas map and the atlas entry name of a picture, relative to the data folder.
    std::string pageImageFile(const sArtPage& page);
    std::string pageMapFile(const sArtPage& page);
    std::string atlasEntryName(const sArtPage& page, const sArtPicture& picture);
}
