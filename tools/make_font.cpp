// Writes bitmap fonts from a TrueType font (through FreeType): for each output a glyph file in the
// engine's "tnof" format and its page texture as a PNG, as listed in a small text config. A font
// may carry icon glyphs drawn here (a star, a coin) in place of characters.
//
// Usage: make_font CONFIG OUTPUT_FOLDER
#include <ft2build.h>
#include FT_FREETYPE_H

#include "outputfiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    struct sOutput
    {
        std::string name;
        int pixels = 0;
        // The glyph records start half a texel down into their cells (see make_font.txt).
        bool wholeRows = false;
    };

    // A character drawn as a shape instead of taken from the font.
    struct sIcon
    {
        uint32_t code = 0;
        std::string shape;
    };

    struct sConfig
    {
        std::string fontFile;
        std::vector<uint32_t> codes;
        std::vector<sIcon> icons;
        std::vector<sOutput> outputs;
    };

    // One rendered glyph: its coverage, where it sits in its cell and its advance in pixels.
    struct sGlyph
    {
        uint32_t code = 0;
        int width = 0;
        int rows = 0;
        int left = 0;
        int top = 0;
        int advance = 0;
        std::vector<uint8_t> coverage;
        int cellX = 0;
        int cellY = 0;
        int cellWidth = 0;
    };

    constexpr int kPadding = 1; // empty texels around every cell, so filtering never bleeds

    [[noreturn]] void fail(const std::string& text)
    {
        std::cerr << "make_font: " << text << "\n";
        std::exit(1);
    }

    uint32_t parseCode(const std::string& text, const std::string& line)
    {
        try
        {
            size_t used = 0;
            const unsigned long value = std::stoul(text, &used, 0);
            if (used != text.size() || value > 0xFFFF)
                throw std::out_of_range(text);
            return static_cast<uint32_t>(value);
        }
        catch (const std::exception&)
        {
            fail("bad character code '" + text + "' in: " + line);
        }
    }

    void checkGroup(const sConfig& config, const std::string& path)
    {
        if (config.fontFile.empty() || (config.codes.empty() && config.icons.empty()) || config.outputs.empty())
            fail(path + ": every font needs ranges or icons and at least one output");
    }

    // The fonts of the config: each "font" line starts one, followed by its ranges, icons and
    // outputs.
    std::vector<sConfig> readConfig(const std::string& path)
    {
        std::ifstream in(path);
        if (!in)
            fail("cannot read " + path);
        std::vector<sConfig> fonts;
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string keyword;
            if (!(words >> keyword) || keyword[0] == '#')
                continue;
            if (keyword == "font")
            {
                fonts.emplace_back();
                if (!(words >> fonts.back().fontFile))
                    fail("font without a file: " + line);
                continue;
            }
            if (fonts.empty())
                fail("'" + keyword + "' before the first font line in " + path);
            sConfig& config = fonts.back();
            if (keyword == "ranges")
            {
                std::string item;
                while (words >> item)
                {
                    const size_t dash = item.find('-');
                    const uint32_t first = parseCode(item.substr(0, dash), line);
                    const uint32_t last = dash == std::string::npos ? first : parseCode(item.substr(dash + 1), line);
                    if (last < first)
                        fail("range ends before it starts: " + item);
                    for (uint32_t code = first; code <= last; ++code)
                        config.codes.push_back(code);
                }
            }
            else if (keyword == "icon")
            {
                std::string code;
                sIcon icon;
                if (!(words >> code >> icon.shape) || (icon.shape != "star" && icon.shape != "coin"))
                    fail("icon needs a character and a shape (star or coin): " + line);
                icon.code = parseCode(code, line);
                config.icons.push_back(icon);
            }
            else if (keyword == "output")
            {
                sOutput output;
                if (!(words >> output.name >> output.pixels) || output.pixels < 4 || output.pixels > 256)
                    fail("output needs a name and a pixel size from 4 to 256: " + line);
                std::string option;
                while (words >> option)
                {
                    if (option != "whole_rows")
                        fail("unknown output option '" + option + "' in: " + line);
                    output.wholeRows = true;
                }
                config.outputs.push_back(output);
            }
            else
                fail("unknown keyword '" + keyword + "' in " + path);
        }
        if (fonts.empty())
            fail(path + " names no font");
        for (sConfig& config : fonts)
        {
            checkGroup(config, path);
            std::sort(config.codes.begin(), config.codes.end());
            config.codes.erase(std::unique(config.codes.begin(), config.codes.end()), config.codes.end());
            // An icon takes its character's place.
            for (const sIcon& icon : config.icons)
                config.codes.erase(std::remove(config.codes.begin(), config.codes.end(), icon.code), config.codes.end());
        }
        return fonts;
    }

    // Whether a point of the icon's square (-1..1 both ways, y down) lies inside its shape.
    bool insideIcon(const std::string& shape, double x, double y)
    {
        const double r = std::sqrt(x * x + y * y);
        if (shape == "coin")
            return r <= 0.95 && !(r >= 0.62 && r <= 0.74);
        // A five-pointed star, one point up: inside when the point lies within the wedge between
        // its two nearest corners (outer radius 1, inner 0.45).
        constexpr double kPi = 3.14159265358979323846;
        double angle = std::atan2(x, -y);
        if (angle < 0.0)
            angle += 2.0 * kPi;
        const double step = kPi / 5.0;
        const int corner = static_cast<int>(angle / step);
        const double a0 = corner * step;
        const double a1 = a0 + step;
        const double r0 = corner % 2 == 0 ? 1.0 : 0.45;
        const double r1 = corner % 2 == 0 ? 0.45 : 1.0;
        const double x0 = r0 * std::sin(a0), y0 = -r0 * std::cos(a0);
        const double x1 = r1 * std::sin(a1), y1 = -r1 * std::cos(a1);
        // Same side of the corners' edge as the centre.
        const double edge = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
        const double centre = (x1 - x0) * (0.0 - y0) - (y1 - y0) * (0.0 - x0);
        return edge * centre >= 0.0;
    }

    // An icon glyph about as tall as the font's capitals, its coverage from 4 x 4 samples a texel.
    sGlyph renderIcon(FT_Face face, const sIcon& icon)
    {
        const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        const int size = std::max(4, ascent - 2);
        sGlyph glyph;
        glyph.code = icon.code;
        glyph.width = size;
        glyph.rows = size;
        glyph.left = 1;
        glyph.top = size;
        glyph.advance = size + 2;
        glyph.coverage.resize(static_cast<size_t>(size) * size);
        constexpr int kSamples = 4;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                    {
                        const double px = ((x + (sx + 0.5) / kSamples) / size) * 2.0 - 1.0;
                        const double py = ((y + (sy + 0.5) / kSamples) / size) * 2.0 - 1.0;
                        hits += insideIcon(icon.shape, px, py) ? 1 : 0;
                    }
                glyph.coverage[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
            }
        return glyph;
    }

    std::vector<sGlyph> renderGlyphs(FT_Face face, const std::vector<uint32_t>& codes)
    {
        std::vector<sGlyph> glyphs;
        for (uint32_t code : codes)
        {
            const FT_UInt index = FT_Get_Char_Index(face, code);
            // Characters the font lacks are left out of the ranges, so they stay glyph-less.
            if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            sGlyph glyph;
            glyph.code = code;
            glyph.width = static_cast<int>(slot->bitmap.width);
            glyph.rows = static_cast<int>(slot->bitmap.rows);
            glyph.left = slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            for (int y = 0; y < glyph.rows; ++y)
                for (int x = 0; x < glyph.width; ++x)
                    glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
            glyphs.push_back(std::move(glyph));
        }
        return glyphs;
    }

    // Shelf packing into the smallest power-of-two square-ish page that holds every cell.
    bool packCells(std::vector<sGlyph>& glyphs, int cellHeight, int pageWidth, int& pageHeight)
    {
        int x = kPadding;
        int y = kPadding;
        for (sGlyph& glyph : glyphs)
        {
            if (x + glyph.cellWidth + kPadding > pageWidth)
            {
                x = kPadding;
                y += cellHeight + kPadding;
            }
            if (glyph.cellWidth + 2 * kPadding > pageWidth)
                return false;
            glyph.cellX = x;
            glyph.cellY = y;
            x += glyph.cellWidth + kPadding;
        }
        const int used = y + cellHeight + kPadding;
        pageHeight = 1;
        while (pageHeight < used)
            pageHeight *= 2;
        return pageHeight <= pageWidth;
    }

    void putU16le(std::vector<uint8_t>& out, uint32_t value)
    {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }

    void putU32le(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(value >> shift));
    }

    void putFloat(std::vector<uint8_t>& out, float value)
    {
        uint32_t bits = 0;
        static_assert(sizeof(bits) == sizeof(value));
        std::memcpy(&bits, &value, sizeof(bits));
        putU32le(out, bits);
    }

    // The glyph file: ranges of consecutive present characters (ascending, so already ordered by
    // their last character), then one record per character: bottom-left corner first with v
    // counted from the bottom, so the glyph rises from the pen; the advance as a fraction of the
    // page width. rowShift moves the records down the page by that many texels (0 or 0.5: exact
    // fractions of the power-of-two page, so the records stay exactly one cell high).
    std::vector<uint8_t> encodeGlyphFile(const std::vector<sGlyph>& glyphs, int cellHeight, int pageWidth, int pageHeight,
                                         float rowShift)
    {
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (const sGlyph& glyph : glyphs)
        {
            if (!ranges.empty() && ranges.back().second + 1 == glyph.code)
                ranges.back().second = glyph.code;
            else
                ranges.emplace_back(glyph.code, glyph.code);
        }
        std::vector<uint8_t> out = {'t', 'n', 'o', 'f'};
        putU32le(out, static_cast<uint32_t>(ranges.size()));
        for (const auto& [first, last] : ranges)
        {
            putU16le(out, first);
            putU16le(out, last);
            putU16le(out, 0);
        }
        putU32le(out, static_cast<uint32_t>(glyphs.size()));
        const float w = static_cast<float>(pageWidth);
        const float h = static_cast<float>(pageHeight);
        for (const sGlyph& glyph : glyphs)
        {
            putFloat(out, static_cast<float>(glyph.cellX) / w);
            putFloat(out, 1.0f - (static_cast<float>(glyph.cellY + cellHeight) + rowShift) / h);
            putFloat(out, static_cast<float>(glyph.cellX + glyph.cellWidth) / w);
            putFloat(out, 1.0f - (static_cast<float>(glyph.cellY) + rowShift) / h);
            putFloat(out, static_cast<float>(glyph.advance) / w);
        }
        return out;
    }

    void makeFont(FT_Face face, const sConfig& config, const sOutput& output, const std::filesystem::path& folder)
    {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(output.pixels)) != 0)
            fail("FreeType cannot size the font to " + std::to_string(output.pixels) + " pixels");
        std::vector<sGlyph> glyphs = renderGlyphs(face, config.codes);
        for (const sIcon& icon : config.icons)
            glyphs.push_back(renderIcon(face, icon));
        std::sort(glyphs.begin(), glyphs.end(), [](const sGlyph& a, const sGlyph& b) { return a.code < b.code; });
        if (glyphs.empty())
            fail("the font has none of the listed characters");

        // Every cell spans the same ascent and descent, so glyphs drawn from the cell's bottom
        // edge share one baseline.
        int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        for (const sGlyph& glyph : glyphs)
        {
            ascent = std::max(ascent, glyph.top);
            descent = std::max(descent, glyph.rows - glyph.top);
        }
        const int cellHeight = ascent + descent;
        for (sGlyph& glyph : glyphs)
            glyph.cellWidth = std::max(glyph.advance, std::max(glyph.left, 0) + glyph.width);

        int pageWidth = 64;
        int pageHeight = 0;
        while (!packCells(glyphs, cellHeight, pageWidth, pageHeight))
        {
            pageWidth *= 2;
            if (pageWidth > 4096)
                fail("the glyphs do not fit a 4096-pixel page");
        }

        // White everywhere, the coverage in alpha: the font's colour tints it without dark fringes.
        std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * pageHeight * 4, 255);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 0;
        for (const sGlyph& glyph : glyphs)
        {
            const int originX = glyph.cellX + std::max(glyph.left, 0);
            const int originY = glyph.cellY + ascent - glyph.top;
            for (int y = 0; y < glyph.rows; ++y)
                for (int x = 0; x < glyph.width; ++x)
                {
                    const size_t at = (static_cast<size_t>(originY + y) * pageWidth + originX + x) * 4 + 3;
                    rgba[at] = glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
                }
        }

        // The device samples a pixel at its whole coordinates, so a glyph drawn from a whole row
        // samples between two texel rows unless its records start half a texel down.
        const float rowShift = output.wholeRows ? 0.5f : 0.0f;
        tools::writeGeneratedFile(folder / (output.name + ".fnt"), encodeGlyphFile(glyphs, cellHeight, pageWidth, pageHeight, rowShift));
        tools::writeGeneratedFile(folder / (output.name + ".png"), tools::encodePng(rgba, pageWidth, pageHeight));
    }
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make_font CONFIG OUTPUT_FOLDER\n";
        return 2;
    }
    const std::vector<sConfig> fonts = readConfig(argv[1]);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        fail("FreeType does not start");
    for (const sConfig& config : fonts)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(library, config.fontFile.c_str(), 0, &face) != 0)
            fail("cannot open the font " + config.fontFile);
        try
        {
            for (const sOutput& output : config.outputs)
                makeFont(face, config, output, argv[2]);
        }
        catch (const std::exception& error)
        {
            fail(error.what());
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return 0;
}
