// The graphics device's factory and image readers: RAW textures and their checks, blank textures,
// buffers with the managed-pool retry, vertex shaders, image signatures, the alpha and colour
// masks of image files, and the light tables of the constants.
#include "graphicsfixture.h"

#include "debug.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace graphicstest;

namespace
{
    // Feeds hand-made bytes to the graphics object's factory and readers and compares what comes
    // out: texels, sizes, pools asked for, masks or light tables. Small helpers build RAW and PVR
    // data and read a texture's texels back, and the parameterised cases pair such input with the
    // expected result. Output variables often start with values that differ from the expected
    // ones, so a result that was never written is told apart from a correct one. The memory tests
    // put a recording device under the graphics object to refuse chosen pools and count draw
    // calls.
    class GraphicsResourceTest : public GraphicsTest
    {
    };

    // A RAW image: header with kind and size, then the pixel bytes as given.
    std::string raw(uint8_t kind, uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels)
    {
        // The header is 8 bytes: three letters, the kind, then width and height with the low byte
        // first, so 300 (0x012C) is stored as 2C 01. The pixel count is not checked against the
        // size, which lets cases build files that are too short.
        std::string bytes = "RAW";
        bytes += static_cast<char>(kind);
        bytes += static_cast<char>(width & 0xFF);
        bytes += static_cast<char>(width >> 8);
        bytes += static_cast<char>(height & 0xFF);
        bytes += static_cast<char>(height >> 8);
        bytes.append(pixels.begin(), pixels.end());
        return bytes;
    }

    // Points into the string's own storage, so the string must stay alive and unchanged while the
    // pointer is in use.
    const uint8_t* bytesOf(const std::string& text)
    {
        return reinterpret_cast<const uint8_t*>(text.data());
    }

    // The bytes of level 0, row after row without padding.
    std::vector<uint8_t> texelBytes(iTexture& texture)
    {
        sLockedRect locked;
        EXPECT_TRUE(succeeded(texture.lockRect(0, locked, nullptr, kLockReadOnly)));
        // Only this many bytes of a row are texels. The pitch between rows can be larger, so rows
        // are found by pitch and copied by this length.
        const uint32_t row = texture.getWidth() * formatBytesPerPixel(texture.getFormat());
        std::vector<uint8_t> out;
        for (uint32_t y = 0; y < texture.getHeight(); ++y)
        {
            const uint8_t* bits = static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(locked.pitch) * y;
            out.insert(out.end(), bits, bits + row);
        }
        // Ends the lock once the copy is complete; the locked pointer is not used after it.
        texture.unlockRect(0);
        return out;
    }

    // The stored bytes follow a header of the given kind; the format and texels are what the
    // texture must then have.
    struct sRawCase
    {
        uint8_t kind;
        std::vector<uint8_t> stored;
        eFormat format;
        std::vector<uint8_t> texels;
    };

    class GraphicsRawTest : public GraphicsTest, public ::testing::WithParamInterface<sRawCase>
    {
    };

    // Reads the texels back after loading, which checks both the chosen format and the conversion
    // of each channel.
    TEST_P(GraphicsRawTest, RawPixelsLoadInTheTextureFormatOfTheirKind)
    {
        const sRawCase& c = GetParam();
        startConfig();
        startGraphics();
        // Each picture is one row high, so its width follows from the stored bytes: 8 bytes at 4 a
        // pixel are 2 pixels, 2 bytes at 2 a pixel are 1.
        const uint16_t width = static_cast<uint16_t>(c.stored.size() / formatBytesPerPixel(c.format));
        const std::string data = raw(c.kind, width, 1, c.stored);
        // A separate string with its own storage; comparing with it afterwards shows whether the
        // loader wrote into its input.
        const std::string copy = data;

        std::unique_ptr<iTexture> texture;
        sImageSize size;
        ASSERT_TRUE(succeeded(m_graphics->createTexture(bytesOf(data), static_cast<uint32_t>(data.size()), texture, ePool::kManaged, size, 0, 0)));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getFormat(), c.format);
        EXPECT_EQ(size.m_width, width);
        EXPECT_EQ(size.m_height, 1u);
        EXPECT_EQ(texelBytes(*texture), c.texels);
        // Converted on the way into the texture, not in the caller's bytes.
        EXPECT_EQ(data, copy);
    }

    // Kind 9 has no format of its own here and loads as kind 0 does. Kinds 1 and 3 keep their
    // bytes. For kind 2 the second pixel, 0xABCD, becomes 0xDABC and is stored as BC DA.
    INSTANTIATE_TEST_SUITE_P(Kinds, GraphicsRawTest,
                             ::testing::Values(
                                 // Red, green, blue, alpha bytes become blue, green, red, alpha; the last pixel too.
                                 sRawCase{0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, eFormat::kA8R8G8B8, {0x33, 0x22, 0x11, 0x44, 0x77, 0x66, 0x55, 0x88}},
                                 sRawCase{9, {0x11, 0x22, 0x33, 0x44}, eFormat::kA8R8G8B8, {0x33, 0x22, 0x11, 0x44}},
                                 sRawCase{1, {0x34, 0x12}, eFormat::kR5G6B5, {0x34, 0x12}},
                                 // The 16-bit pixel 0x1234 becomes 0x4123: alpha moves to the top nibble.
                                 sRawCase{2, {0x34, 0x12, 0xCD, 0xAB}, eFormat::kA4R4G4B4, {0x23, 0x41, 0xBC, 0xDA}},
                                 sRawCase{3, {0x34, 0x92}, eFormat::kA1R5G5B5, {0x34, 0x92}}));

    // The name becomes the last part of the test's name, so it has to be unique and made of
    // letters, digits or underscores.
    struct sBadRawCase
    {
        const char* name;
        std::string data;
    };

    class GraphicsBadRawTest : public GraphicsTest, public ::testing::WithParamInterface<sBadRawCase>
    {
    };

    // A refusal has to leave a null texture and a size of 0 x 0, whatever is wrong with the data.
    TEST_P(GraphicsBadRawTest, RawDataThatDoesNotHoldItsPictureMakesNoTexture)
    {
        startConfig();
        startGraphics();
        const std::string& data = GetParam().data;
        std::unique_ptr<iTexture> texture;
        // Starts at 7 x 7 so that the zeros checked below must have been written by the failed
        // call.
        sImageSize size{7, 7};
        EXPECT_TRUE(failed(m_graphics->createTexture(bytesOf(data), static_cast<uint32_t>(data.size()), texture, ePool::kManaged, size, 0, 0)));
        EXPECT_FALSE(texture);
        EXPECT_EQ(size.m_width, 0u);
        EXPECT_EQ(size.m_height, 0u);
    }

    // In order: 15 of the 16 bytes a 2 x 2 picture needs, 1,000 of 120,000, 7 of the 8 header
    // bytes, a width of 0, and a different signature. The cut header is given with its length
    // because it contains zero bytes that would otherwise end the string.
    INSTANTIATE_TEST_SUITE_P(Data, GraphicsBadRawTest,
                             ::testing::Values(sBadRawCase{"PixelsCutShort", raw(0, 2, 2, std::vector<uint8_t>(15, 0xFF))},
                                               sBadRawCase{"SixteenBitPixelsCutShort", raw(2, 300, 200, std::vector<uint8_t>(1000, 0xFF))},
                                               sBadRawCase{"HeaderCutShort", std::string("RAW\0\2\0\2", 7)},
                                               sBadRawCase{"EmptyPicture", raw(0, 0, 5, {})},
                                               sBadRawCase{"NoImage", std::string("GIF89a and more")}),
                             [](const ::testing::TestParamInfo<sBadRawCase>& info) { return std::string(info.param.name); });

    // Without data the last two arguments give the size, here 3 x 2, and the texture must come
    // back as 24 zero bytes. A width of 0 must fail and leave the pointer null.
    TEST_F(GraphicsResourceTest, BlankTexturesAreClearedAndAFailedOneIsNotTouched)
    {
        startConfig();
        startGraphics();
        std::unique_ptr<iTexture> texture;
        sImageSize size;
        ASSERT_TRUE(succeeded(m_graphics->createTexture(nullptr, 0, texture, ePool::kDefault, size, 3, 2)));
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getFormat(), eFormat::kA8R8G8B8);
        EXPECT_EQ(texelBytes(*texture), std::vector<uint8_t>(3 * 2 * 4, 0));

        std::unique_ptr<iTexture> none;
        // Emptied first, so the text found below was added by the failing call and not by
        // something earlier.
        getErrorString().clear();
        EXPECT_TRUE(failed(m_graphics->createTexture(nullptr, 0, none, ePool::kDefault, size, 0, 2)));
        EXPECT_FALSE(none);
        EXPECT_NE(getErrorString().find("CreateTexture(...)"), std::string::npos);
    }

    // A device whose default pool is always out of memory; it notes the pools asked for.
    class cFullDevice : public cRecordingDevice
    {
    public:
        using cRecordingDevice::cRecordingDevice;

        eDeviceResult createTexture(uint32_t width, uint32_t height, eFormat format, ePool pool, std::unique_ptr<iTexture>& texture) override
        {
            // Noted before the pool is judged, so refused requests are in the list too; the retry
            // can only be seen that way.
            m_pools.push_back(pool);
            return fits(pool) ? cRecordingDevice::createTexture(width, height, format, pool, texture) : eDeviceResult::kOutOfVideoMemory;
        }
        eDeviceResult createVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, ePool pool, std::unique_ptr<iVertexBuffer>& buffer) override
        {
            m_pools.push_back(pool);
            return fits(pool) ? cRecordingDevice::createVertexBuffer(length, usage, format, pool, buffer) : eDeviceResult::kOutOfVideoMemory;
        }
        eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool pool, std::unique_ptr<iIndexBuffer>& buffer) override
        {
            m_pools.push_back(pool);
            return fits(pool) ? cRecordingDevice::createIndexBuffer(length, usage, pool, buffer) : eDeviceResult::kOutOfVideoMemory;
        }

        // Raised in mid-test to make the managed pool fail as well, so that nothing is left to
        // fall back on.
        bool m_managedFull = false;
        std::vector<ePool> m_pools;

    private:
        // The default pool is refused at all times, the managed one only while the flag is up. The
        // three create methods share this rule.
        bool fits(ePool pool) const { return pool == ePool::kManaged && !m_managedFull; }
    };

    // Each kind of resource is asked for in the default pool and must arrive from the managed one.
    // The list of pools shows the order and that there was exactly one retry.
    TEST_F(GraphicsResourceTest, OutOfVideoMemoryInTheDefaultPoolIsRetriedOnceInTheManagedPool)
    {
        auto owned = std::make_unique<cFullDevice>(800, 600);
        // Taken before ownership moves to the graphics object. The device itself stays where it is
        // on the heap, so the reference remains good while the graphics object keeps it.
        cFullDevice& device = *owned;
        startConfig();
        startGraphicsOn(std::move(owned));
        const std::vector<ePool> retried = {ePool::kDefault, ePool::kManaged};

        std::unique_ptr<iIndexBuffer> indices;
        // Drops the requests made during start-up, so the list holds just those of the next call.
        // The same is done before each further check.
        device.m_pools.clear();
        EXPECT_TRUE(succeeded(m_graphics->createIndexBuffer(6, indices, ePool::kDefault)));
        ASSERT_TRUE(indices);
        // 6 indices of 2 bytes. The vertex buffer below follows the same pattern, 3 vertices of 20
        // bytes making 60.
        EXPECT_EQ(indices->getSize(), 12u);
        EXPECT_EQ(device.m_pools, retried);

        std::unique_ptr<iVertexBuffer> vertices;
        device.m_pools.clear();
        EXPECT_TRUE(succeeded(m_graphics->createVertexBuffer(3, 20, 258, vertices, ePool::kDefault)));
        ASSERT_TRUE(vertices);
        EXPECT_EQ(vertices->getSize(), 60u);
        EXPECT_EQ(vertices->getFormat(), 258u);
        EXPECT_EQ(device.m_pools, retried);

        std::unique_ptr<iTexture> texture;
        sImageSize size;
        device.m_pools.clear();
        EXPECT_TRUE(succeeded(m_graphics->createTexture(nullptr, 0, texture, ePool::kDefault, size, 4, 4)));
        EXPECT_TRUE(texture);
        EXPECT_EQ(device.m_pools, retried);

        // The managed pool is asked once, and its failure is the answer.
        device.m_managedFull = true;
        device.m_pools.clear();
        std::unique_ptr<iVertexBuffer> none;
        // The exact result code is compared, not just failure, since the caller must learn the
        // reason from the second attempt. Two entries in the list rule out a third.
        EXPECT_EQ(m_graphics->createVertexBuffer(3, 20, 258, none, ePool::kDefault), eDeviceResult::kOutOfVideoMemory);
        EXPECT_FALSE(none);
        EXPECT_EQ(device.m_pools, retried);

        // The sprite buffers are made in the default pool, falling back the same way, so
        // frames still draw.
        device.clearLog();
        // With both pools refusing, no sprite buffers can be made. The frame must still run from
        // begin to end, just without a draw call.
        m_graphics->reserveSprites(8);
        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF), nullptr, 0);
        m_graphics->endFrame();
        EXPECT_EQ(device.countCalls(eDeviceCall::kDrawIndexedPrimitive), 0u) << "the managed pool is full too";
        device.m_managedFull = false;
        // Reserving the same count again has to try anew now that the managed pool has room;
        // otherwise the quad below would have no buffer to go into.
        m_graphics->reserveSprites(8);
        // Cleared after the reserve, so the one draw call counted comes from this frame.
        device.clearLog();
        m_graphics->beginFrame();
        m_graphics->drawSprite(makeQuad(0, 0, 10, 10, 0xFFFFFFFF), nullptr, 0);
        m_graphics->endFrame();
        EXPECT_EQ(device.countCalls(eDeviceCall::kDrawIndexedPrimitive), 1u);
    }

    // The length is in bytes and is rounded down to whole 4-byte tokens: 14 / 4 gives 3. What the
    // device stored is read back to show that the fourth token was left out.
    TEST_F(GraphicsResourceTest, VertexShadersAreMadeFromWholeTokensOfTheGivenBytes)
    {
        startConfig();
        startGraphics();
        const uint32_t tokens[4] = {0xFFFE0101, 0x00000001, 0x0000FFFF, 0x12345678};
        uint32_t handle = 0;
        // 14 bytes: three whole tokens; the fourth is beyond the count and never read.
        ASSERT_TRUE(succeeded(m_graphics->createVertexShader(tokens, 14, handle)));
        EXPECT_NE(handle, 0u);
        EXPECT_EQ(m_graphics->getDevice()->getVertexShaderTokens(handle), (std::vector<uint32_t>{0xFFFE0101, 0x00000001, 0x0000FFFF}));

        // A marker value: a refused call must leave the caller's handle alone.
        uint32_t untouched = 77;
        EXPECT_TRUE(failed(m_graphics->createVertexShader(nullptr, 12, untouched)));
        // 3 bytes do not make one whole token, so there is nothing to build a shader from.
        EXPECT_TRUE(failed(m_graphics->createVertexShader(tokens, 3, untouched)));
        EXPECT_EQ(untouched, 77u);

        // After deletion the device knows no tokens under this handle and answers with an empty
        // list.
        m_graphics->deleteVertexShader(handle);
        EXPECT_TRUE(m_graphics->getDevice()->getVertexShaderTokens(handle).empty());
    }

    // The length of the bytes is part of the input, since some signatures count only when enough
    // data follows.
    struct sSignatureCase
    {
        const char* name;
        std::string bytes;
        bool image;
    };

    class GraphicsSignatureTest : public GraphicsTest, public ::testing::WithParamInterface<sSignatureCase>
    {
    };

    // The mark sits at bytes 44 to 47, so size must be at least 48 or the copy would run past the
    // end of the string.
    std::string pvr(size_t size)
    {
        std::string bytes(size, '\0');
        std::memcpy(bytes.data() + 44, "PVR!", 4);
        return bytes;
    }

    // Only recognition is checked; the bytes carry a signature but no picture that could be
    // loaded.
    TEST_P(GraphicsSignatureTest, ImageDataIsRecognisedByItsFirstBytes)
    {
        startConfig();
        startGraphics();
        const std::string& bytes = GetParam().bytes;
        EXPECT_EQ(m_graphics->isImageData(bytesOf(bytes), static_cast<int32_t>(bytes.size())), GetParam().image);
    }

    // The pairs mark the limits: three letters of RAW are too few and four bytes are enough; a PVR
    // mark that ends the data at 48 bytes is refused and one byte more is accepted.
    INSTANTIATE_TEST_SUITE_P(Signatures, GraphicsSignatureTest,
                             ::testing::Values(sSignatureCase{"RawOfThreeBytes", "RAW", false},
                                               sSignatureCase{"RawOfFourBytes", "RAW!", true},
                                               sSignatureCase{"Jng", "\x8BJNG", true},
                                               sSignatureCase{"Png", "\x89PNG", true},
                                               sSignatureCase{"Jpeg", "\xFF\xD8\xFF\xE0", true},
                                               sSignatureCase{"PvrOf48Bytes", pvr(48), false},
                                               sSignatureCase{"PvrOf49Bytes", pvr(49), true},
                                               sSignatureCase{"Gif", "GIF89a", false}),
                             [](const ::testing::TestParamInfo<sSignatureCase>& info) { return std::string(info.param.name); });

    // The grid is indexed by x first and then y, so a picture 2 wide and 1 high is two lists of
    // one entry, and one 1 wide and 2 high is one list of two.
    struct sMaskCase
    {
        const char* name;
        std::string file;
        std::vector<std::vector<bool>> grid;
    };

    class GraphicsAlphaMaskTest : public GraphicsTest, public ::testing::WithParamInterface<sMaskCase>
    {
    };

    // Goes through a file in the data folder, so reading, loading and the alpha test of each
    // format are covered together.
    TEST_P(GraphicsAlphaMaskTest, TheAlphaMaskMarksPixelsWithAlphaAboveZero)
    {
        writeData("masks/image.raw", GetParam().file);
        startConfig();
        startGraphics();
        // Filled with a shape that the loaded pictures do not have. It shows whether the old
        // content was replaced, emptied or, for PVR, kept.
        std::vector<std::vector<bool>> grid = {{true, true, true}};
        m_graphics->loadAlphaMask("masks/image.raw", grid);
        EXPECT_EQ(grid, GetParam().grid);
    }

    // The 16-bit pixels are 0x1230 and 0x1231 for kind 2, where the lowest nibble is alpha, so
    // even an alpha of 1 counts. For kind 3 they are 0x7FFF and 0x8000, where the top bit alone
    // decides. Kind 1 has no alpha, and its pixels count as solid even when they are 0.
    INSTANTIATE_TEST_SUITE_P(Files, GraphicsAlphaMaskTest,
                             ::testing::Values(
                                 // Columns of rows: the left pixel has alpha 0, the right one 255.
                                 sMaskCase{"ThirtyTwoBit", raw(0, 2, 1, {10, 20, 30, 0, 40, 50, 60, 255}), {{false}, {true}}},
                                 sMaskCase{"TwoRows", raw(0, 1, 2, {10, 20, 30, 255, 40, 50, 60, 0}), {{true, false}}},
                                 sMaskCase{"FourBitAlpha", raw(2, 2, 1, {0x30, 0x12, 0x31, 0x12}), {{false}, {true}}},
                                 sMaskCase{"OneBitAlpha", raw(3, 2, 1, {0xFF, 0x7F, 0x00, 0x80}), {{false}, {true}}},
                                 sMaskCase{"NoAlpha", raw(1, 2, 1, {0, 0, 0, 0}), {{true}, {true}}},
                                 // Data that makes no texture gives an empty mask.
                                 sMaskCase{"PixelsCutShort", raw(0, 4, 4, {1, 2, 3}), {}},
                                 // A PVR file leaves the grid as it was.
                                 sMaskCase{"Pvr", pvr(64), {{true, true, true}}}),
                             [](const ::testing::TestParamInfo<sMaskCase>& info) { return std::string(info.param.name); });

    // A missing file clears the grid, unlike a PVR file, which leaves it alone; a caller gets no
    // stale mask from an earlier load.
    TEST_F(GraphicsResourceTest, AMissingFileGivesAnEmptyAlphaMask)
    {
        startConfig();
        startGraphics();
        std::vector<std::vector<bool>> grid = {{true}};
        m_graphics->loadAlphaMask("masks/missing.raw", grid);
        EXPECT_TRUE(grid.empty());
    }

    // Sixteen pixels that differ only in red make each position in the result recognisable by its
    // colour.
    TEST_F(GraphicsResourceTest, TheColourMaskReadsRowsFromTheTopAndRefusesShortFiles)
    {
        std::vector<uint8_t> pixels;
        // Pixel i has red i * 16, so the values run from 0x00 to 0xF0 and still fit a byte; green
        // is 0, blue and alpha are 255.
        for (uint8_t i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(i * 16), 0, 255, 255});
        writeData("masks/colours.raw", raw(0, 4, 4, pixels));
        // Valid as a RAW picture, with 8 header bytes and 16 pixel bytes, but below the size limit
        // of the colour mask.
        writeData("masks/short.raw", raw(0, 2, 2, std::vector<uint8_t>(16, 0xFF)));
        startConfig();
        startGraphics();

        std::vector<DXColor> colors;
        uint32_t width = 0, height = 0;
        m_graphics->getColorMask("masks/colours.raw", colors, width, height);
        ASSERT_EQ(width, 4u);
        ASSERT_EQ(height, 4u);
        // Asserted, not just expected, because the lines below index into the list.
        ASSERT_EQ(colors.size(), 16u);
        EXPECT_EQ(colors[0].toArgb(), 0xFF0000FFu);
        // Entry 6 is row 1, column 2 of the 4 x 4 picture, with red 6 * 16 = 0x60. If rows were
        // read from the bottom, entry 0 would be pixel 12 with red 0xC0.
        EXPECT_EQ(colors[6].toArgb(), 0xFF6000FFu);
        EXPECT_EQ(colors[15].toArgb(), 0xFFF000FFu);

        // 24 bytes: under the 48 a colour mask needs.
        std::vector<DXColor> none;
        // Not 0, so that the checks can show a refused file leaves both values untouched.
        uint32_t noWidth = 5, noHeight = 5;
        m_graphics->getColorMask("masks/short.raw", none, noWidth, noHeight);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(noWidth, 5u);
        EXPECT_EQ(noHeight, 5u);
    }

    // The configuration names two tables but describes only the first, and the second light of
    // that table gives little more than a direction. Given values and defaults are thus checked
    // side by side.
    TEST_F(GraphicsResourceTest, LightTablesComeFromTheConstantsWithDirectionsTurnedToTheGameAxes)
    {
        startConfig("<lightConfig count=\"2\"/>"
                    "<lights0 count=\"2\" ambient=\"0xFF336699\" light_0_type=\"3\" light_0_direction=\"0 1 0\""
                    " light_0_diffuse=\"0xFFFF0000\" light_0_range=\"12.5\" light_1_direction=\"3 0 4\"/>");
        const std::vector<sLightConfig> tables = readLightConfigs();

        ASSERT_EQ(tables.size(), 2u);
        ASSERT_EQ(tables[0].m_lights.size(), 2u);
        // The ambient colour is held as four floats; packing them again allows an exact comparison
        // with the configured number.
        EXPECT_EQ(DXColor(tables[0].m_ambient.r, tables[0].m_ambient.g, tables[0].m_ambient.b, tables[0].m_ambient.a).toArgb(), 0xFF336699u);
        const sLight& first = tables[0].m_lights[0];
        EXPECT_EQ(first.type, eLightType::kDirectional);
        EXPECT_NEAR(first.direction.x, 0.0f, 1e-3);
        // The configured direction 0 1 0 arrives as 0 -1 0: the y axis is turned over, while x and
        // z keep their signs.
        EXPECT_NEAR(first.direction.y, -1.0f, 1e-3);
        EXPECT_NEAR(first.direction.z, 0.0f, 1e-3);
        EXPECT_EQ(first.diffuse, ColorValue(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FLOAT_EQ(first.range, 12.5f);
        const sLight& second = tables[0].m_lights[1];
        // No type was configured for this light, and the value stays 0 instead of being taken from
        // the light before it.
        EXPECT_EQ(static_cast<uint32_t>(second.type), 0u);
        // The engine's normalize is the fast approximation.
        EXPECT_NEAR(second.direction.x, 0.6f, 5e-3);
        EXPECT_NEAR(second.direction.y, 0.0f, 5e-3);
        EXPECT_NEAR(second.direction.z, 0.8f, 5e-3);
        // The second table exists because the count says 2; having no section of its own, it has
        // no lights and a default ambient colour.
        EXPECT_TRUE(tables[1].m_lights.empty());
        EXPECT_EQ(tables[1].m_ambient, ColorValue());
    }
}
