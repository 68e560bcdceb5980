// Draws the GUI's default art from the art description (make_art.txt) with cairo: one PNG per
// page, an atlas map beside each page, and the data folder's "atlases.xml" and "textures.xml"
// that name every picture by its texture name and rectangle.
//
// Usage: make_art DESCRIPTION DATA_FOLDER
#include "artdescription.h"
#include "artdraw.h"
#include "outputfiles.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    using namespace tools;

    // Cairo's premultiplied native-endian ARGB words as straight RGBA bytes.
    std::vector<uint8_t> straightRgba(cairo_surface_t* surface, int width, int height)
    {
        // Cairo may still hold back drawing; the flush completes it before the pixels are read
        // directly.
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The stride counts bytes and may exceed width * 4, so source rows are found by it, while
        // the result is packed without gaps.
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
        {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x)
            {
                // Reading the whole word keeps the shifts below the same on either byte order; c =
                // 0, 1, 2 shifts by 16, 8 and 0 for red, green and blue.
                const uint32_t argb = row[x];
                const uint32_t a = argb >> 24;
                uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                for (int c = 0; c < 3; ++c)
                {
                    const uint32_t premultiplied = (argb >> (16 - 8 * c)) & 0xFF;
                    // Divides the alpha back out, with a / 2 added for rounding: 64 at alpha 128
                    // gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero and becomes
                    // black, which bleedIntoClear may recolour.
                    out[c] = a == 0 ? 0 : static_cast<uint8_t>(std::min<uint32_t>(255, (premultiplied * 255 + a / 2) / a));
                }
                out[3] = static_cast<uint8_t>(a);
            }
        }
        return rgba;
    }

    // Clear texels take the colour of their visible neighbours, a few texels out, so filtering
    // at a picture's edge blends towards its own colour instead of towards black.
    void bleedIntoClear(std::vector<uint8_t>& rgba, int width, int height)
    {
        // Each pass reaches one texel further, so colour spreads at most three texels from a
        // visible one.
        constexpr int kPasses = 3;
        std::vector<uint8_t> known(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < known.size(); ++i)
            known[i] = rgba[i * 4 + 3] != 0;
        for (int pass = 0; pass < kPasses; ++pass)
        {
            // New texels are marked in a copy, so they count only from the next pass. Marking them
            // in known would let colour run right and down across the page within a single pass.
            std::vector<uint8_t> next = known;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const size_t at = static_cast<size_t>(y) * width + x;
                    if (known[at])
                        continue;
                    int sum[3] = {0, 0, 0};
                    int count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            const int nx = x + dx;
                            const int ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                                continue;
                            const size_t n = static_cast<size_t>(ny) * width + nx;
                            if (!known[n])
                                continue;
                            for (int c = 0; c < 3; ++c)
                                sum[c] += rgba[n * 4 + c];
                            ++count;
                        }
                    // No coloured neighbour yet: a later pass may reach this texel, and the
                    // average below never divides by zero.
                    if (count == 0)
                        continue;
                    // Only the colour changes; alpha stays 0, so the texel remains invisible.
                    for (int c = 0; c < 3; ++c)
                        rgba[at * 4 + c] = static_cast<uint8_t>(sum[c] / count);
                    next[at] = 1;
                }
            known.swap(next);
        }
    }

    // Draws one page and returns its pixels as packed RGBA, ready for encodePng.
    std::vector<uint8_t> drawPage(const sArtPage& page, const sArtDescription& description)
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.width, page.height);
        cairo_t* cr = cairo_create(surface);
        std::vector<uint8_t> rgba;
        try
        {
            // Cairo returns an object in an error state rather than null, and a context takes over
            // its surface's error, so this one test covers both creations.
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error("cairo cannot make a page of " + std::to_string(page.width) + "x" + std::to_string(page.height));
            for (const sArtPicture& picture : page.pictures)
            {
                // Each picture draws from its own origin. Without save and restore the offsets
                // would add up: pictures at x 10 and 40 would put the second at 50.
                cairo_save(cr);
                cairo_translate(cr, picture.x, picture.y);
                drawArtPicture(cr, picture, description);
                cairo_restore(cr);
            }
            // A context keeps its first error and ignores later drawing, so one check after the
            // loop catches a failure in any picture.
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error(std::string("cairo failed on ") + page.file + ": " + cairo_status_to_string(cairo_status(cr)));
            rgba = straightRgba(surface, page.width, page.height);
        }
        catch (...)
        {
            // These are plain C handles with no destructor, so the error path releases them before
            // passing the exception on.
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            throw;
        }
        // The pixels have been copied into rgba, so the surface can go before the bleeding.
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        bleedIntoClear(rgba, page.width, page.height);
        return rgba;
    }

    const char* const kXmlHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Made by make_art from tools/make_art.txt: edit there. -->\n";

    // Gives the position and size of each picture in page pixels, the same numbers that
    // textureTable puts into its rectangles.
    std::string mapDocument(const sArtPage& page)
    {
        std::ostringstream xml;
        xml << kXmlHeader << "<map>\n";
        for (const sArtPicture& picture : page.pictures)
            xml << "  <texture><Name>" << atlasEntryName(page, picture) << "</Name><Pos>" << picture.x << "," << picture.y
                << "</Pos><Size>" << picture.width << "," << picture.height << "</Size></texture>\n";
        xml << "</map>\n";
        return xml.str();
    }

    // Takes the paths from the same two functions main uses to name the files, so the list and the
    // written files agree.
    std::string atlasList(const sArtDescription& description)
    {
        std::ostringstream xml;
        xml << kXmlHeader << "<atlases>\n";
        for (const sArtPage& page : description.pages)
            xml << "  <atlas><Path>" << pageImageFile(page) << "</Path><Map>" << pageMapFile(page) << "</Map></atlas>\n";
        xml << "</atlases>\n";
        return xml.str();
    }

    // One table covers the pictures of all pages. The rectangle is x, y, width, height: a 32x16
    // picture at 64,0 gives "64,0,32,16".
    std::string textureTable(const sArtDescription& description)
    {
        std::ostringstream xml;
        xml << kXmlHeader << "<textures>\n";
        for (const sArtPage& page : description.pages)
            for (const sArtPicture& picture : page.pictures)
                xml << "  <texture name=\"" << picture.name << "\" texture1=\"" << pageImageFile(page) << "\" rect1=\"" << picture.x << ","
                    << picture.y << "," << picture.width << "," << picture.height << "\"/>\n";
        xml << "</textures>\n";
        return xml.str();
    }
}

// Returns 2 for wrong usage, 1 for a failure and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_art DESCRIPTION DATA_FOLDER\n";
        return 2;
    }
    try
    {
        // The whole description is read before anything is written, so an error in it leaves the
        // folder as it was.
        const sArtDescription description = readArtDescription(argv[1]);
        const std::filesystem::path folder = argv[2];
        for (const sArtPage& page : description.pages)
        {
            writeGeneratedFile(folder / pageImageFile(page), encodePng(drawPage(page, description), page.width, page.height));
            writeGeneratedFile(folder / pageMapFile(page), mapDocument(page));
        }
        // The two lists come last, once every page and map they name has been written. A failure
        // on a later page leaves the earlier pages' files in place.
        writeGeneratedFile(folder / "atlases.xml", atlasList(description));
        writeGeneratedFile(folder / "textures.xml", textureTable(description));
    }
    catch (const std::exception& error)
    {
        std::cerr << "make_art: " << error.what() << "\n";
        // Cairo's cached fonts hold fontconfig objects, so cairo lets go first and fontconfig
        // shuts down after it. No surface or context may be alive here; drawPage has destroyed its
        // own even when it threw.
        cairo_debug_reset_static_data();
        FcFini();
        return 1;
    }
    // The cards' text found its font through fontconfig: its caches go too, so a sanitized build
    // sees no leak.
    cairo_debug_reset_static_data();
    // Must stay after the cairo reset, as on the error path.
    FcFini();
    return 0;
}
