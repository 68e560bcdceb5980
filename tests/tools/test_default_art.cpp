// The default art the build drew: every page decodes through the engine's image decoder and
// its texture path, carries no colour-space chunk, and every texture-table and atlas entry is a
// rectangle inside its page with something drawn in it and nothing outside it.
#include "artdescription.h"
#include "contenttestkit.h"
#include "graphicsfixture.h"

#include "image/imagedecode.h"
#include "resource/texture.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
    // The chunk types of a PNG file in order; empty when the signature or a length is wrong.
    std::vector<std::string> pngChunks(const std::string& png)
    {
        // The \x89 escape ends before the P, which is no hex digit, so the string holds the eight
        // signature bytes.
        static const std::string kSignature = "\x89PNG\r\n\x1a\n";
        if (png.compare(0, kSignature.size(), kSignature) != 0)
            return {};
        std::vector<std::string> types;
        size_t at = kSignature.size();
        // A chunk is four length bytes, four type bytes, the data and a four-byte checksum, so it
        // takes 12 bytes besides its data. Requiring 12 here keeps the reads of length and type
        // inside the file.
        while (at + 12 <= png.size())
        {
            // The length is big-endian. Each byte passes through uint8_t first, since a plain char
            // may be signed and a byte from 0x80 up would then spread ones over the higher bits.
            const uint32_t length = uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                                    uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3]));
            types.push_back(png.substr(at + 4, 4));
            // An IHDR with 13 bytes of data moves the position by 25, from 8 to 33.
            at += 12 + size_t(length);
        }
        // A length that is too large carries the position past the end, and a stray tail shorter
        // than 12 bytes leaves it before the end; both give the empty result.
        if (at != png.size())
            return {};
        return types;
    }

    // Where the description puts a picture: the image file of its page and its rectangle there in
    // pixels.
    struct sPictureArea
    {
        std::string page;
        int x, y, w, h;
    };

    // Holds the freshly parsed description against which the built files are compared. Tests that
    // only inspect files read them through generated; those that go through the engine's resources
    // call copyArt before they start config and graphics.
    class DefaultArt : public graphicstest::GraphicsTest
    {
    protected:
        void SetUp() override
        {
            GraphicsTest::SetUp();
            // Reading the description also packs it, so every picture already has the position
            // that the built art is expected to use.
            m_description = tools::readArtDescription(contenttest::descriptionPath("make_art.txt"));
        }

        std::string generated(const std::string& relative) const
        {
            // A missing file arrives as an empty string, not as an error, so callers have to check
            // for it where it matters.
            return qmtest::readFile(qmtest::builtDataPath(relative));
        }

        // The generated pages, maps and tables copied into the test's own data folder.
        void copyArt()
        {
            for (const tools::sArtPage& page : m_description.pages)
                for (const std::string& file : {tools::pageImageFile(page), tools::pageMapFile(page)})
                    writeData(file, generated(file));
            writeData("atlases.xml", generated("atlases.xml"));
            writeData("textures.xml", generated("textures.xml"));
        }

        tools::sArtDescription m_description;
    };
}

TEST_F(DefaultArt, PagesAreBarePngsThatTheEngineDecodesAtTheirDescribedSize)
{
    ASSERT_FALSE(m_description.pages.empty());
    for (const tools::sArtPage& page : m_description.pages)
    {
        SCOPED_TRACE(page.file);
        const std::string png = generated(tools::pageImageFile(page));
        ASSERT_FALSE(png.empty());
        // Comparing the whole list refuses any additional chunk, such as gAMA or sRGB, and also
        // image data split over several IDAT chunks.
        EXPECT_EQ(pngChunks(png), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        sDecodedImage image;
        ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
        EXPECT_EQ(image.m_width, uint32_t(page.width));
        EXPECT_EQ(image.m_height, uint32_t(page.height));
        // Has to stop the test on a mismatch, because the alpha lookup below relies on four bytes
        // per pixel with alpha in the last.
        ASSERT_EQ(image.m_format, eImagePixelFormat::kA8R8G8B8);

        // Each picture shows something inside its rectangle and nothing in the gap around it.
        const auto alpha = [&](int x, int y) { return image.m_pixels[(size_t(y) * image.m_width + size_t(x)) * 4 + 3]; };
        for (const tools::sArtPicture& picture : page.pictures)
        {
            int shown = 0;
            for (int y = picture.y; y < picture.y + picture.height; ++y)
                for (int x = picture.x; x < picture.x + picture.width; ++x)
                    shown += alpha(x, y) > 0 ? 1 : 0;
            // More than a twentieth of the area must be visible: a 16x16 picture has 256 pixels,
            // 256 / 20 is 12, so it needs at least 13.
            EXPECT_GT(shown, picture.width * picture.height / 20) << picture.name;
            // Without a gap a picture may touch the page edge or its neighbour, so the ring around
            // it could lie off the page or belong to another picture. With a gap of 1 or more the
            // packing keeps the ring on the page.
            if (page.gap == 0)
                continue;
            int spilled = 0;
            // These rows reach one pixel beyond both sides and so cover the corners; the columns
            // below need only the rows between. For an 8x8 picture that is 20 plus 16 pixels.
            for (int x = picture.x - 1; x <= picture.x + picture.width; ++x)
                spilled += (alpha(x, picture.y - 1) > 0) + (alpha(x, picture.y + picture.height) > 0);
            for (int y = picture.y; y < picture.y + picture.height; ++y)
                spilled += (alpha(picture.x - 1, y) > 0) + (alpha(picture.x + picture.width, y) > 0);
            EXPECT_EQ(spilled, 0) << picture.name;
        }
    }
}

TEST_F(DefaultArt, EveryPictureResolvesThroughTheTextureTableAndTheAtlasesToARectangleOnItsPage)
{
    // The files are put in place before the config and graphics start, so they are there for
    // whatever those load.
    copyArt();
    startConfig();
    startGraphics();

    // Picture names can serve as keys across pages because the parser refuses a name used twice
    // anywhere in the description.
    std::map<std::string, sPictureArea> described;
    for (const tools::sArtPage& page : m_description.pages)
        for (const tools::sArtPicture& picture : page.pictures)
            described[picture.name] = {tools::pageImageFile(page), picture.x, picture.y, picture.width, picture.height};

    // The texture table names exactly the described pictures.
    cXML table(generated("textures.xml").data(), generated("textures.xml").size());
    std::set<std::string> tableNames;
    for (int i = 0; i < table.getChildCount(); ++i)
    {
        iXML* entry = nullptr;
        ASSERT_TRUE(table.getChildAt(unsigned(i), entry, nullptr));
        tableNames.insert(wideToUtf8(entry->getAttribute("name")));
    }
    std::set<std::string> describedNames;
    for (const auto& item : described)
        describedNames.insert(item.first);
    // Comparing sets catches both a described picture without an entry and an entry that nothing
    // describes.
    EXPECT_EQ(tableNames, describedNames);

    for (const auto& [name, area] : described)
    {
        SCOPED_TRACE(name);
        std::string file = name;
        // The string goes in as the picture's name and is expected to come back as the image file
        // of its page.
        m_resources->getTextureFile(file);
        EXPECT_EQ(file, area.page);
        cRect rect;
        m_resources->getTextureRect(name, rect);
        // The table's rectangles are x, y, width, height.
        EXPECT_EQ((std::vector<float>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<float>{float(area.x), float(area.y), float(area.w), float(area.h)}));
        cTexture* texture = m_resources->getTexture(name);
        ASSERT_NE(texture, nullptr);
        ASSERT_FALSE(texture->isEmpty());
        // As right and bottom hold the width and height, the sum is the far edge: x 3 with width
        // 50 ends at 53.
        EXPECT_LE(rect.left + rect.right, float(texture->getImageWidth()));
        EXPECT_LE(rect.top + rect.bottom, float(texture->getImageHeight()));
    }

    for (const tools::sArtPage& page : m_description.pages)
        for (const tools::sArtPicture& picture : page.pictures)
        {
            // The same pictures are now looked up by atlas entry, a second route to the page that
            // does not use the table's names.
            const std::string entry = tools::atlasEntryName(page, picture);
            SCOPED_TRACE(entry);
            // Checked first and fatally, since the next line takes a reference to the entry.
            ASSERT_TRUE(m_resources->isSubTexture(entry));
            const sSubTextureInfo& info = m_resources->getSubTexture(entry);
            cTexture* atlas = m_resources->getTexture(entry);
            ASSERT_NE(atlas, nullptr);
            EXPECT_TRUE(atlas->isAtlas());
            EXPECT_EQ(atlas->getName(), tools::pageImageFile(page));
            EXPECT_EQ(info.pos.x, float(picture.x));
            EXPECT_EQ(info.pos.y, float(picture.y));
            EXPECT_EQ(info.size.x, float(picture.width));
            EXPECT_GE(info.pos.x, 0.0f);
            EXPECT_GE(info.pos.y, 0.0f);
            EXPECT_LE(info.pos.x + info.size.x, float(atlas->getImageWidth()));
            EXPECT_LE(info.pos.y + info.size.y, float(atlas->getImageHeight()));
        }
}
