// Whole-file reads of a damaged pack: an entry that claims 3 GiB and holds 10 bytes fails as a
// document, as a mask and as a mesh, without the claimed size ever being allocated.
#include "../file/filetestkit.h"
#include "../graphics/graphicsfixture.h"

#include "debug.h"
#include "enginestring.h"
#include "resource/mesh.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>

using namespace Engine;

namespace
{
    constexpr uint32_t kClaimedSize = 0xC0000000u; // 3 GiB

    void putU32(std::string& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // Sets the uncompressed size of every entry, in its local header and in the central
    // directory, so that the pack stays consistent and only the size lies.
    void claimSize(std::string& pack, uint32_t size)
    {
        const struct
        {
            const char* signature;
            size_t sizeOffset;
        } headers[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
        for (const auto& header : headers)
            for (size_t at = pack.find(header.signature); at != std::string::npos; at = pack.find(header.signature, at + 4))
                putU32(pack, at + header.sizeOffset, size);
    }

    // The peak resident size of the process so far, in MiB.
    long peakMiB()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024;
    }

    class ClaimedSizeTest : public graphicstest::GraphicsTest
    {
    };
}

TEST_F(ClaimedSizeTest, AnEntryClaimingGigabytesFailsAsDocumentMaskAndMeshWithSmallPeakMemory)
{
    // Each content is whole at 10 bytes, so a reader that took a short read as the file would
    // accept the document.
    const std::string document = "<a b=\"1\"/>";
    const std::string mask = std::string("RAW\0\1\0\1\0", 8) + "ab";
    const std::string mesh = std::string("zvek\x12\x01\0\0", 8) + "ab";
    ASSERT_EQ(document.size(), 10u);
    ASSERT_EQ(mask.size(), 10u);
    ASSERT_EQ(mesh.size(), 10u);
    const std::string pack = dataFolder() + "claims.pack";
    ASSERT_TRUE(filetest::writePack(pack, {{"doc.xml", document, true}, {"mask.raw", mask, true}, {"model.mesh", mesh, true}}));
    std::string bytes = qmtest::readFile(pack);
    claimSize(bytes, kClaimedSize);
    ASSERT_TRUE(qmtest::writeFile(pack, bytes));
    startConfig();
    startGraphics();
    std::unique_ptr<iFile> entry(m_files->openFile("doc.xml"));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->getSize(), kClaimedSize);
    entry.reset();

    const long before = peakMiB();
    cXML doc("doc.xml");
    EXPECT_TRUE(doc.getAttribute("b").empty());
    EXPECT_NE(getErrorString().find("could not be read whole"), std::string::npos) << getErrorString();

    std::vector<std::vector<bool>> grid = {{true}};
    m_graphics->loadAlphaMask("mask.raw", grid);
    EXPECT_TRUE(grid.empty());
    std::vector<DXColor> colors;
    uint32_t width = 7, height = 7;
    m_graphics->getColorMask("mask.raw", colors, width, height);
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(width, 7u);

    try
    {
        delete createMesh("model.mesh");
        ADD_FAILURE() << "a mesh was made from a short read";
    }
    catch (const cString<char>& error)
    {
        EXPECT_NE(error.find("Invalid mesh format"), std::string::npos) << error;
    }
    catch (const char* error)
    {
        ADD_FAILURE() << "the short content reached the mesh reader: " << error;
    }

    // Reading in bounded steps costs at most a step or two, never the claimed size.
    EXPECT_LT(peakMiB() - before, 64) << "peak resident size grew from " << before << " MiB";
}
