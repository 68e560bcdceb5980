// Mesh files without a graphics device: the blocks each vertex format keeps, the bones of
// skinned meshes, and refusals of damaged, short and unknown-format files through the factory
// and the registry.
#include "formatkit.h"

#include "enginestring.h"
#include "resource/mesh.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using namespace formattest;

namespace
{
    std::unique_ptr<iMesh> make(const std::string& name, const std::string& bytes)
    {
        // createMesh hands back a raw pointer; wrapping it here makes the caller the owner.
        return std::unique_ptr<iMesh>(createMesh(name, bytesOf(bytes), bytes.size()));
    }

    // The text the factory throws for the bytes (either kind of exception); empty when they load.
    std::string meshRefusalOf(const std::string& bytes)
    {
        try
        {
            make("m/broken.mesh", bytes);
        }
        catch (const char* text)
        {
            return text;
        }
        catch (const cString<char>& text)
        {
            // The prefix tells a cString object from a plain const char* text, so the expected
            // texts below fix the exception type as well as the wording.
            return "object: " + text;
        }
        return "";
    }
}

TEST(MeshFile, EachFormatKeepsItsBlocksAndTriangleCount)
{
    struct sCase
    {
        uint32_t format, vertexSize, vertices, indices, triangles;
    };
    // The triangle count is the index count divided by 3 without the remainder: 7 indices give 2
    // triangles and 5 give 1.
    const sCase cases[] = {{18, 24, 4, 6, 2}, {258, 20, 3, 3, 1}, {274, 32, 3, 3, 1}, {274, 32, 5, 7, 2}, {4380, 48, 2, 5, 1}};
    for (const sCase& c : cases)
    {
        // Parentheses make c.indices copies of index 1; braces would make a list of two numbers.
        // meshFile puts the full count in the header but stores whole triples only, so a count of
        // 7 is followed by 6 indices.
        const std::vector<uint16_t> indices(c.indices, 1);
        const std::string bytes = meshFile(c.format, c.vertices, patternBlock(c.vertices, c.vertexSize), indices);
        const auto mesh = make("m/a.mesh", bytes);
        EXPECT_EQ(mesh->getFVF(), c.format);
        EXPECT_EQ(mesh->getVertexFormat(), c.format);
        EXPECT_EQ(mesh->getVertexSize(), c.vertexSize) << c.format;
        EXPECT_EQ(mesh->getVertexCount(), c.vertices) << c.format;
        EXPECT_EQ(mesh->getTriangleCount(), c.triangles) << c.format;
        EXPECT_EQ(mesh->getType(), kResourceMesh);
        EXPECT_EQ(mesh->getName(), "m/a.mesh");
        // Without a graphics device there are no buffers to build.
        EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
        EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
        EXPECT_EQ(mesh->getBones() != nullptr, c.format == 4380) << c.format;
    }
    // 4 x 5 + 96 + 4 + 6 + 4 bytes for three vertices and one triangle of format 274.
    EXPECT_EQ(meshFile(274, 3, patternBlock(3, 32), {0, 1, 2}).size(), 130u);
}

TEST(MeshFile, SkinnedMeshesKeepTheirBindPoseAndProcessorVertices)
{
    const cMatrix4 bone = cMatrix4::makeTranslation(cVector3(1, 2, 3));
    const auto skinned = make("m/skin.mesh", meshFile(4380, 4, skinnedSquare(0, 0, 1, 1), {0, 1, 2}, {bone, cMatrix4()}));
    ASSERT_NE(skinned->getBones(), nullptr);
    ASSERT_EQ(skinned->getBones()->size(), 2u);
    EXPECT_EQ((*skinned->getBones())[0], bone);
    ASSERT_NE(skinned->getSkinnedVertex(3), nullptr);
    EXPECT_EQ(skinned->getSkinnedVertex(3)->m_position[0], 0.0f);
    // Four vertices have indices 0 to 3, so an index equal to the count must give null.
    EXPECT_EQ(skinned->getSkinnedVertex(4), nullptr);

    // The format, not the bone count, decides whether there is a bone list: a stored count of 0
    // gives an empty list, not null.
    const auto noBones = make("m/bare.mesh", meshFile(4380, 1, patternBlock(1, 48), {0, 0, 0}));
    ASSERT_NE(noBones->getBones(), nullptr);
    EXPECT_TRUE(noBones->getBones()->empty());

    const auto plain = make("m/plain.mesh", meshFile(258, 1, patternBlock(1, 20), {0, 0, 0}));
    // Vertex 0 exists in the file, yet the result is null, because this format keeps no vertices
    // for the processor.
    EXPECT_EQ(plain->getSkinnedVertex(0), nullptr);
}

TEST(MeshFile, DamagedShortAndUnknownFilesAreRefused)
{
    const std::string whole = meshFile(274, 3, patternBlock(3, 32), {0, 1, 2, 2});
    ASSERT_EQ(whole.size(), 130u) << "the fourth index is not stored";
    ASSERT_EQ(meshRefusalOf(whole), "");
    const std::string skinned = meshFile(4380, 1, patternBlock(1, 48), {0, 0, 0}, {cMatrix4()});
    // Header, vertex, marker, indices, marker, bone count, one matrix, marker: 154 bytes. The bone
    // count starts at 82, where two of the cases below cut.
    ASSERT_EQ(skinned.size(), 20u + 48 + 4 + 6 + 4 + 4 + 64 + 4);
    ASSERT_EQ(meshRefusalOf(skinned), "");

    const std::string notMesh = "object: Invalid mesh format. File:m/broken.mesh";
    const std::string invalid = "Invalid resource format";
    const std::string shortFile = "Unexpected end of source";
    auto damaged = [](std::string bytes, size_t at) {
        // Flipping bit 0x20 turns a marker letter to its other case, such as z to Z. The parameter
        // is a copy, so the source string stays intact for the next case.
        bytes[at] ^= 0x20;
        return bytes;
    };
    struct sCase
    {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // In whole, the header marker is at 16 to 19, vertices at 20 to 115, their marker at 116,
    // indices at 120 and the last marker at 126. A bad first marker gives an object naming the
    // file, later ones plain text. The forged index count comes with 0 vertices, so the empty
    // vertex block passes and the indices are reached. The forged 0x10000000 bones x 64 bytes is
    // 2^34, which is 0 in 32 bits.
    const sCase cases[] = {
        {"empty", "", notMesh},
        {"first marker damaged", damaged(whole, 0), notMesh},
        {"marker only", whole.substr(0, 4), shortFile},
        {"position only format", meshFile(2, 3, patternBlock(3, 12), {0, 1, 2}), "object: Undefined vertex format. Resource:m/broken.mesh"},
        {"header cut", whole.substr(0, 14), shortFile},
        {"header marker damaged", damaged(whole, 17), invalid},
        {"vertices cut", whole.substr(0, 100), shortFile},
        {"vertex marker damaged", damaged(whole, 116), invalid},
        {"indices cut", whole.substr(0, 123), shortFile},
        {"index marker missing", whole.substr(0, 126), shortFile},
        {"index marker damaged", damaged(whole, 129), invalid},
        {"no bone count", skinned.substr(0, 82), shortFile},
        {"bone cut", skinned.substr(0, 120), shortFile},
        {"bone marker damaged", damaged(skinned, skinned.size() - 1), invalid},
        {"vertex count forged", cBytes().marker().u32(274).u32(0x7FFFFFFFu).u32(3).marker().marker().str(), shortFile},
        {"index count forged", cBytes().marker().u32(258).u32(0).u32(0xFFFFFFFFu).marker().marker().marker().str(), shortFile},
        {"bone count forged", skinned.substr(0, 82) + cBytes().u32(0x10000000u).marker().str(), shortFile},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(meshRefusalOf(c.bytes), c.text) << c.what;
}

TEST(MeshFile, TheRegistrySharesMeshesAndPassesRefusalsOn)
{
    cDataFolder folder;
    folder.write("models/box.mesh", meshFile(18, 3, patternBlock(3, 24), {0, 1, 2}));
    // 50 bytes keep the 20-byte header and 30 of the 72 vertex bytes, so the data ends inside the
    // second vertex.
    folder.write("models/bad.mesh", meshFile(18, 3, patternBlock(3, 24), {0, 1, 2}).substr(0, 50));
    folder.write("models/box.anim", animationFile(1.0f, {}));
    cResourceManager& resources = folder.start();

    iMesh* box = resources.getMesh("Models/BOX.mesh");
    EXPECT_EQ(box->getName(), "models/box.mesh");
    EXPECT_EQ(resources.getMesh("models/box.mesh"), box);
    EXPECT_EQ(box->getUseCount(), 2);

    EXPECT_THROW(resources.getMesh("models/bad.mesh"), const char*);
    // A missing mesh throws, unlike a missing font, which gives an empty one.
    EXPECT_THROW(resources.getMesh("models/missing.mesh"), cString<char>);
    EXPECT_EQ(resources.findResource("models/bad.mesh"), nullptr);
    EXPECT_EQ(resources.findResource("models/missing.mesh"), nullptr);

    // The same name asked for as another kind.
    resources.getAnimation("models/box.anim");
    // The line above must run first: it registers the name as an animation, so this request meets
    // an entry of another kind.
    EXPECT_THROW(resources.getMesh("models/box.anim"), cString<char>);
}
