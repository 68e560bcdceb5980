// Shapes: frame animation, textures of embedded frames and atlas frames, shapes that no layer
// uses, and the visitors over the layers' shape references.
#include "emberfilekit.h"

#include "ember/embergraphics.h"
#include "ember/embershape.h"

#include <gtest/gtest.h>

using namespace EmberParticles;
using embertest::cEmberFileTest;

TEST(EmberShape, FramesAnimateForwardsPingPongReverseAndStopAfterTheirLoops)
{
    struct sCase
    {
        bool pingPong, reverse;
        uint32_t loops;
        float rate;
        int start;
        float age;
        int frame;
    };
    const sCase cases[] = {
        // Ping-pong over 4 frames runs 0, 1, 2, 3, 2, 1, 0, 1, ...
        {true, false, 0, 10, 0, 0.0f, 0}, {true, false, 0, 10, 0, 0.25f, 2}, {true, false, 0, 10, 0, 0.35f, 3},
        {true, false, 0, 10, 0, 0.55f, 1}, {true, false, 0, 10, 0, 0.65f, 0},
        // One loop: frame 0 once it is over.
        {true, false, 1, 10, 0, 0.55f, 1}, {true, false, 1, 10, 0, 0.6f, 0}, {true, false, 1, 10, 0, 5.0f, 0},
        // Plain and reversed runs, from a start frame.
        {false, false, 0, 10, 1, 0.25f, 3}, {false, false, 0, 10, 1, 0.35f, 0}, {false, true, 0, 10, 0, 0.1f, 2},
        // Rate 0 shows the start frame, limited to the frames there are, reversed or not.
        {false, true, 0, 0, 2, 3.0f, 2}, {false, false, 0, 0, 9, 3.0f, 3},
    };
    for (const sCase& c : cases)
    {
        CEmberParticleShape shape;
        shape.m_pFrameList.Create(4);
        shape.m_bPingPong = c.pingPong;
        shape.m_bReverse = c.reverse;
        shape.m_nLoopCount = c.loops;
        shape.m_fFrameRate = c.rate;
        EXPECT_EQ(shape.GetFrameIndex(c.age, c.start), c.frame)
            << "ping-pong " << c.pingPong << " reverse " << c.reverse << " loops " << c.loops << " age " << c.age;
    }
    CEmberParticleShape single;
    single.m_pFrameList.Create(1);
    EXPECT_EQ(single.GetFrameIndex(7, 3), 0);
}

TEST_F(cEmberFileTest, EmbeddedFramesBecomeTexturesAndUnusedShapesLoseTheirFrames)
{
    sEmberFileDesc file = embertest::smallEffect();
    sEmberShapeDesc unused = file.shapes[0];
    unused.id = 9;
    unused.name = "unused";
    file.shapes.push_back(unused);

    std::unique_ptr<CEmberFile> read = load(file);
    ASSERT_TRUE(read) << m_error;
    EXPECT_TRUE(read->IsShapeUsed(read->GetShape(0)));
    EXPECT_FALSE(read->IsShapeUsed(read->GetShape(1)));
    EXPECT_EQ(read->GetShape(0).GetNumFrames(), 1);
    EXPECT_EQ(read->GetShape(1).GetNumFrames(), 0);

    read->CreateTextures();
    EXPECT_EQ(liveDeviceObjects(), 1);
    const CEmberParticleShapeFrame& frame = read->GetShape(0).GetFrame(0);
    auto* texture = dynamic_cast<EmberGraphics::CRecordingTexture*>(frame.m_pTexture);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->m_nWidth, 4);
    // The dot is white with full alpha at its centre and none in its corners.
    EXPECT_EQ(texture->m_Pixels[0] >> 24, 0u);
    EXPECT_EQ(texture->m_Pixels[5] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(texture->m_Pixels[5] >> 24, 0u);
    EXPECT_FALSE(frame.m_Image.pBitmap) << "the image serves only to make the texture";
    int a = 0, b = 0;
    read->GetTextureInfo(&a, &b);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    read->RestoreTextures();
    EXPECT_EQ(texture->m_nRestores, 1);
    read->CreateTextures();
    EXPECT_EQ(liveDeviceObjects(), 1) << "a frame with a texture keeps it";
    read->DestroyTextures();
    EXPECT_EQ(liveDeviceObjects(), 0);

    // Removing the shape clears the layer's reference; the entry stays.
    read->RemoveShape(read->GetShape(0));
    EXPECT_EQ(read->GetPrototype(0).m_Layers[0].m_pShape, nullptr);
    EXPECT_EQ(read->GetNumShapes(), 2);

    // With "keep every shape" the unused one keeps its frame and gets a texture.
    makeLibrary(EMBER_FLAG_KEEP_ALL_SHAPES);
    read = load(file);
    ASSERT_TRUE(read) << m_error;
    EXPECT_EQ(read->GetShape(1).GetNumFrames(), 1);
    read->CreateTextures();
    EXPECT_EQ(liveDeviceObjects(), 2);
}

TEST_F(cEmberFileTest, FrameTextureFailuresThrowWithTheDeviceResult)
{
    std::unique_ptr<CEmberFile> read = load(embertest::smallEffect());
    ASSERT_TRUE(read) << m_error;
    m_device.m_nTextureResult = -7;
    try
    {
        read->CreateTextures();
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberGraphicsException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Can't create shape texture");
        EXPECT_EQ(e.GetResult(), -7);
    }

    sEmberFileDesc file = embertest::smallEffect();
    file.shapes[0].frames[0].image = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    read = load(file);
    ASSERT_TRUE(read) << m_error;
    try
    {
        read->CreateTextures();
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberGraphicsException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Unable to load bitmap");
        EXPECT_EQ(e.GetResult(), -1);
    }

    // A device that decodes gets the file bytes themselves.
    makeLibrary(EMBER_FLAG_DEVICE_DECODES);
    m_device.m_nTextureResult = 0;
    m_device.m_Calls.clear();
    read = load(embertest::smallEffect());
    ASSERT_TRUE(read) << m_error;
    read->CreateTextures();
    const size_t tgaBytes = drawEmberFrame("dot", 4).size();
    EXPECT_EQ(m_device.m_Calls.front(), "createBitmap " + std::to_string(tgaBytes) + " 0 1");
}

TEST_F(cEmberFileTest, AtlasShapesTakeTheirFramesFromTheAtlas)
{
    CMemoryBitmapsFile& atlas = m_loader.AddAtlas("effects.bin", 256, 128);
    atlas.AddFrames("tall", {{0, 0, 0.125f, 0.5f}, {0.125f, 0, 0.25f, 0.5f}});
    atlas.AddFrames("wide", {{0, 0.5f, 0.5f, 0.75f}});
    sEmberFileDesc file = embertest::smallEffect();
    for (const char* name : {"tall", "wide", "absent"})
    {
        sEmberShapeDesc shape;
        shape.id = static_cast<uint32_t>(file.shapes.size() + 20);
        shape.name = name;
        shape.atlas = "effects.bin";
        file.shapes.push_back(shape);
        sEmberLayerDesc layer;
        layer.shapeId = shape.id;
        file.emitters[0].layers.push_back(layer);
    }
    std::unique_ptr<CEmberFile> read = load(file);
    ASSERT_TRUE(read) << m_error;
    EXPECT_EQ(atlas.m_nUses, 3);
    CEmberParticleShape& tall = read->GetShape(1);
    CEmberParticleShape& wide = read->GetShape(2);
    CEmberParticleShape& absent = read->GetShape(3);
    EXPECT_EQ(tall.GetNumFrames(), 2);
    EXPECT_EQ(absent.GetNumFrames(), 0);

    read->CreateTextures();
    // 32 × 64 pixels: the taller side is 64 units.
    EXPECT_EQ(tall.GetFrame(1).m_fWidthFactor, 32);
    EXPECT_EQ(tall.GetFrame(1).m_fHeightFactor, 64);
    EXPECT_EQ(tall.GetFrame(1).m_fLeft, 0.125f);
    EXPECT_EQ(tall.GetFrame(1).m_fRight, 0.25f);
    // 128 × 32: the wider side is 64 units.
    EXPECT_EQ(wide.GetFrame(0).m_fWidthFactor, 64);
    EXPECT_EQ(wide.GetFrame(0).m_fHeightFactor, 16);
    EXPECT_TRUE(wide.GetFrame(0).m_pTexture);
    // A shape the atlas holds no frame for draws the default frame.
    const CEmberParticleShapeFrame& fallback = absent.GetFrame(0);
    EXPECT_EQ(fallback.m_pTexture, nullptr);
    EXPECT_EQ(fallback.m_fWidthFactor, 64);
    EXPECT_EQ(fallback.m_fRight, 1);
    EXPECT_EQ(absent.GetFrameIndex(1, 0), 0);

    // The atlas's texture is the atlas's own: destroying the frame textures leaves it.
    read->DestroyTextures();
    EXPECT_EQ(liveDeviceObjects(), 1);
    read.reset();
    EXPECT_EQ(atlas.m_nUses, 0);

    // An atlas the loader cannot give, and an atlas shape without a loader, are refused.
    embertest::cAssertionCapture capture;
    file.shapes[1].atlas = "missing.bin";
    EXPECT_FALSE(load(file));
    EXPECT_NE(m_error.find("missing.bin"), std::string::npos) << m_error;
    EXPECT_EQ(atlas.m_nUses, 0);
    m_library->Init(&m_device, nullptr);
    EXPECT_FALSE(load(file));
    EXPECT_NE(m_error.find("no bitmaps loader"), std::string::npos) << m_error;
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"m_pBitmapsFile",
                                                           "GetEmberFile()->GetLibrary()->GetBitmapsFileLoader() != NULL"}));
}
