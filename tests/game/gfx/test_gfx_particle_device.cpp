// The particle device on the engine's devices: blend codes and alpha blending of the particles'
// draws, the quad draw with its base vertex, the vertex ring, texture bytes, the quad index
// buffer's failures, and particles drawn in order with sprites on the GL device.
#include "gfxtestkit.h"

#include "emberwriter.h"
#include "outputfiles.h"

#include "device/recordingdevice.h"
#include "ember/emberexception.h"
#include "ember/emberlibrary.h"
#include "ember/emberparticles.h"
#include "ember/emberrandom.h"
#include "gfx/gfxparticledevice.h"
#include "gfx/gfxparticlefiles.h"
#include "image/imagedecode.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace gfxtest
{
    using EmberParticles::CGraphicsDevice_D3D8;
    using EmberParticles::CTexture_D3D8;
    namespace EG = EmberParticles::EmberGraphics;

    namespace
    {
        EmberParticles::IEmberParticleLibrary* s_library = nullptr;
        void flushParticles()
        {
            if (s_library)
                s_library->Flush();
        }

        // One untextured quad of the colour from (x, y), size w × h, in game units.
        sSpriteDrawState quadAt(float x, float y, float w, float h, uint32_t color)
        {
            sSpriteDrawState quad;
            const float xs[4] = {x, x + w, x, x + w};
            const float ys[4] = {y, y, y + h, y + h};
            for (int i = 0; i < 4; ++i)
            {
                quad.m_vertices[i].m_x = xs[i];
                quad.m_vertices[i].m_y = ys[i];
                quad.m_vertices[i].m_color = color;
            }
            return quad;
        }

        // A device whose index buffers cannot be mapped.
        class cUnlockableIndexDevice : public cRecordingDevice
        {
        public:
            cUnlockableIndexDevice() : cRecordingDevice(64, 64) {}
            eDeviceResult createIndexBuffer(uint32_t length, uint32_t usage, ePool pool,
                                            std::unique_ptr<iIndexBuffer>& buffer) override
            {
                struct cStuck : iIndexBuffer
                {
                    eDeviceResult lock(uint32_t, uint32_t, void*&, bool) override { return eDeviceResult::kDeviceLost; }
                    eDeviceResult unlock() override { return eDeviceResult::kInvalidCall; }
                    uint32_t getSize() const override { return 12; }
                };
                if (m_failCreate)
                    return eDeviceResult::kOutOfVideoMemory;
                (void)length, (void)usage, (void)pool;
                buffer = std::make_unique<cStuck>();
                return eDeviceResult::kOk;
            }
            bool m_failCreate = false;
        };
    }

    class ParticleDeviceTest : public GfxTest
    {
    protected:
        void TearDown() override
        {
            gfxRenderer::setParticleFlush(nullptr);
            s_library = nullptr;
            GfxTest::TearDown();
        }

        // The renderer over an engine recording device, a scene begun.
        cRecordingDevice* startRecording()
        {
            startConfig();
            auto device = std::make_unique<cRecordingDevice>(960, 640);
            cRecordingDevice* raw = device.get();
            startGraphicsOn(std::move(device), 960, 640);
            m_renderer = gfxRenderer::getInstance();
            m_renderer->init(100, 960, 640);
            m_renderer->beginScene();
            return raw;
        }

        uint32_t state(eRenderState which)
        {
            uint32_t value = 0;
            m_graphics->getDevice()->getRenderState(which, value);
            return value;
        }
    };

    TEST_F(ParticleDeviceTest, BlendCodesBecomeDeviceFactorsOfTheParticlesDrawnNext)
    {
        startRecording();
        CGraphicsDevice_D3D8 device(m_graphics->getDevice(), 16);
        EG::IVertexBuffer2* made = nullptr;
        ASSERT_EQ(device.createVertexBuffer2(&made, 64, 24, EG::kVertexFormatShort, 0), 0);
        std::unique_ptr<EG::IVertexBuffer2> buffer(made);
        const uint32_t factors[9] = {1, 2, 9, 10, 5, 6, 7, 8, 11};
        for (int code = 0; code <= 8; ++code)
        {
            // The particle quad over the sprite queued first is drawn after it with its own pair;
            // the sprite keeps its pair.
            m_renderer->addQuad(quadAt(0, 0, 4, 4, kRed));
            EXPECT_EQ(device.setBlendFunc(code, 8 - code), 0);
            EXPECT_EQ(device.renderQuads2(buffer.get(), 0, 1, 0), 0);
            EXPECT_EQ(m_renderer->getQueuedQuads(), 2u) << code;
            m_renderer->flush();
            EXPECT_EQ(state(eRenderState::kSrcBlend), factors[code]);
            EXPECT_EQ(state(eRenderState::kDestBlend), factors[8 - code]);
            m_renderer->addQuad(quadAt(0, 0, 4, 4, kRed));
            m_renderer->flush();
            EXPECT_EQ(state(eRenderState::kSrcBlend), 5u);
            EXPECT_EQ(state(eRenderState::kDestBlend), 6u);
        }

        // A code outside 0..8 changes nothing; neither does another render state.
        device.setBlendFunc(4, 1);
        EXPECT_EQ(device.setBlendFunc(4, 9), 0);
        EXPECT_EQ(device.setBlendFunc(-1, 5), 0);
        EXPECT_EQ(device.setRenderState(1, 0), 0);
        device.renderQuads2(buffer.get(), 0, 1, 0);
        m_renderer->flush();
        EXPECT_EQ(state(eRenderState::kSrcBlend), 5u);
        EXPECT_EQ(state(eRenderState::kDestBlend), 2u);
        EXPECT_EQ(state(eRenderState::kAlphaBlendEnable), 1u);

        // State 0 is alpha blending; the sprites switch it on again for themselves.
        EXPECT_EQ(device.setRenderState(0, 0), 0);
        device.renderQuads2(buffer.get(), 0, 1, 0);
        m_renderer->flush();
        EXPECT_EQ(state(eRenderState::kAlphaBlendEnable), 0u);
        m_renderer->addQuad(quadAt(0, 0, 4, 4, kRed));
        m_renderer->flush();
        EXPECT_EQ(state(eRenderState::kAlphaBlendEnable), 1u);
    }

    TEST_F(ParticleDeviceTest, QuadsOfTheSpriteLayoutJoinTheBatchesAndOthersAreDrawnFromTheRing)
    {
        cRecordingDevice* recorder = startRecording();
        CGraphicsDevice_D3D8 device(m_graphics->getDevice(), 16);
        EXPECT_EQ(CGraphicsDevice_D3D8::vertexFormatOf(EG::kVertexFormatShort), 0x142u);
        EXPECT_EQ(CGraphicsDevice_D3D8::vertexFormatOf(EG::kVertexFormatLong), 0x144u);

        // Short vertices (the sprites' layout) stay in memory and go into the renderer's batches.
        EG::IVertexBuffer2* made = nullptr;
        ASSERT_EQ(device.createVertexBuffer2(&made, 64, 24, EG::kVertexFormatShort, 0), 0);
        std::unique_ptr<EG::IVertexBuffer2> shortBuffer(made);
        EXPECT_EQ(static_cast<EmberParticles::CVertexBuffer_D3D8*>(shortBuffer.get())->getBuffer(), nullptr);
        m_renderer->addQuad(quadAt(0, 0, 4, 4, kRed));
        recorder->clearLog();
        EXPECT_EQ(device.renderQuads2(shortBuffer.get(), 3, 0, 0), 0);
        EXPECT_EQ(device.renderQuads2(shortBuffer.get(), 3, 2, 0), 0);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 3u);
        EXPECT_TRUE(recorder->getLog().empty());
        // Quads past the buffer's end are refused.
        EXPECT_LT(device.renderQuads2(shortBuffer.get(), 15, 2, 0), 0);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 3u);

        // Long vertices are drawn from the ring through the shared index buffer, after the
        // renderer's batches.
        ASSERT_EQ(device.createVertexBuffer2(&made, 64, 28, EG::kVertexFormatLong, 0), 0);
        std::unique_ptr<EG::IVertexBuffer2> longBuffer(made);
        EXPECT_EQ(device.renderQuads2(longBuffer.get(), 3, 2, 0), 0);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 0u);
        const std::vector<sRecordedCall>& log = recorder->getLog();
        auto last = [&](eDeviceCall call) {
            auto found = std::find_if(log.rbegin(), log.rend(), [&](const sRecordedCall& c) { return c.call == call; });
            return found == log.rend() ? std::vector<uint32_t>{} : found->args;
        };
        // One draw of the batch: the particle quads have the sprite's state (no texture, straight
        // alpha) and join it.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const sRecordedCall& c) { return c.call == eDeviceCall::kDrawIndexedPrimitiveUP; }), 1);
        EXPECT_EQ(last(eDeviceCall::kSetIndices), std::vector<uint32_t>{12});
        EXPECT_EQ(last(eDeviceCall::kDrawIndexedPrimitive), (std::vector<uint32_t>{4, 0, 8, 0, 4}));
        EXPECT_EQ(last(eDeviceCall::kSetVertexFormat), std::vector<uint32_t>{0x144});
        EXPECT_EQ(log.back().call, eDeviceCall::kDrawIndexedPrimitive);
        EXPECT_EQ(log.back().result, eDeviceResult::kOk);
    }

    TEST_F(ParticleDeviceTest, ASpriteDrawnAfterParticlesFromTheRingGetsItsOwnVertexFormatBack)
    {
        startScene();
        CGraphicsDevice_D3D8 device(m_graphics->getDevice(), 16);
        EG::IVertexBuffer2* made = nullptr;
        ASSERT_EQ(device.createVertexBuffer2(&made, 4, 28, EG::kVertexFormatLong, 0), 0);
        std::unique_ptr<EG::IVertexBuffer2> buffer(made);
        // One blue quad of long vertices (back-buffer pixels), its corners round it from the top
        // left, as the library writes them.
        struct sLongVertex
        {
            float x, y, z, rhw;
            uint32_t color;
            float u, v;
        };
        static_assert(sizeof(sLongVertex) == 28);
        const float left = 100 * sx(), top = 100 * sy(), right = 164 * sx(), bottom = 164 * sy();
        const sLongVertex quad[4] = {{left, top, 0, 1, kBlue, 0, 0}, {right, top, 0, 1, kBlue, 1, 0},
                                     {right, bottom, 0, 1, kBlue, 1, 1}, {left, bottom, 0, 1, kBlue, 0, 1}};
        ASSERT_EQ(buffer->setData(quad, 0, sizeof quad, true), 0);

        // A sprite drawn before leaves the sprites' format in the renderer's cache; the ring's draw
        // sets its own on the device; the sprite drawn after must set the sprites' format again.
        m_renderer->addQuad(quadAt(300, 100, 64, 64, kRed));
        m_renderer->flush();
        ASSERT_EQ(device.renderQuads2(buffer.get(), 0, 1, 0), 0);
        m_renderer->addQuad(quadAt(300, 300, 64, 64, kGreen));
        m_renderer->flush();
        EXPECT_TRUE(near(at(330, 130), kRed)) << std::hex << at(330, 130);
        EXPECT_TRUE(near(at(130, 130), kBlue)) << std::hex << at(130, 130);
        EXPECT_TRUE(near(at(330, 330), kGreen)) << std::hex << at(330, 330);
    }

    TEST_F(ParticleDeviceTest, EachFillOfTheVertexBufferGoesAfterTheLastInARingThatWraps)
    {
        cRecordingDevice* recorder = startRecording();
        CGraphicsDevice_D3D8 device(m_graphics->getDevice(), 16);
        EG::IVertexBuffer2* made = nullptr;
        // A window of 16 long vertices (four quads) in a ring of four windows.
        ASSERT_EQ(device.createVertexBuffer2(&made, 16, 28, EG::kVertexFormatLong, 0), 0);
        std::unique_ptr<EG::IVertexBuffer2> buffer(made);
        auto* engineBuffer = static_cast<EmberParticles::CVertexBuffer_D3D8*>(buffer.get())->getBuffer();
        EXPECT_EQ(engineBuffer->getSize(), 16u * 28u * EmberParticles::CVertexBuffer_D3D8::kRingWindows);

        std::vector<uint8_t> bytes(16 * 28);
        auto fill = [&](int quads, uint8_t mark) {
            std::fill(bytes.begin(), bytes.end(), mark);
            EXPECT_EQ(buffer->setData(bytes.data(), 0, quads * 4 * 28, true), 0);
            recorder->clearLog();
            EXPECT_EQ(device.renderQuads2(buffer.get(), 0, quads, 0), 0);
            auto found = std::find_if(recorder->getLog().rbegin(), recorder->getLog().rend(),
                                      [](const sRecordedCall& c) { return c.call == eDeviceCall::kSetIndices; });
            return found == recorder->getLog().rend() ? ~0u : found->args[0];
        };
        // Fills of 2, 3, 1 and 4 quads follow each other; then the ring has no room left for a
        // whole window (56 of 64 vertices written, a window is 16) and starts again at 0.
        EXPECT_EQ(fill(2, 1), 0u);
        EXPECT_EQ(fill(3, 2), 8u);
        EXPECT_EQ(fill(1, 3), 20u);
        EXPECT_EQ(fill(4, 4), 24u);
        EXPECT_EQ(fill(4, 5), 40u);
        EXPECT_EQ(fill(1, 6), 0u);
        // What a draw read stays as it was written until the ring comes round to it.
        void* data = nullptr;
        ASSERT_TRUE(succeeded(engineBuffer->lock(24 * 28, 16 * 28, data)));
        EXPECT_EQ(static_cast<uint8_t*>(data)[0], 4);
        EXPECT_EQ(static_cast<uint8_t*>(data)[16 * 28 - 1], 4);
        engineBuffer->unlock();

        // A fill past the window is refused.
        EXPECT_LT(buffer->setData(bytes.data(), 8 * 28, 9 * 28, false), 0);
        EXPECT_LT(buffer->setData(bytes.data(), -1, 28, false), 0);
    }

    TEST_F(ParticleDeviceTest, ABitmapsPixelsLandInItsTextureInOrder)
    {
        startRecording();
        CGraphicsDevice_D3D8 device(m_graphics->getDevice(), 4);
        uint32_t pixels[2] = {0x80FF2010u, 0x11223344u};
        EG::CBitmap* bitmap = nullptr;
        ASSERT_EQ(device.createBitmap(&bitmap, pixels, 2, 1, 0), 0);
        std::unique_ptr<EG::CBitmap> owned(bitmap);
        EG::ITexture* made = nullptr;
        ASSERT_EQ(device.createTexture(&made, bitmap, 0), 0);
        std::unique_ptr<EG::ITexture> texture(made);
        iTexture* engineTexture = static_cast<CTexture_D3D8*>(texture.get())->getTexture();
        EXPECT_EQ(engineTexture->getFormat(), eFormat::kA8R8G8B8);
        sLockedRect locked;
        ASSERT_TRUE(succeeded(engineTexture->lockRect(0, locked, nullptr, 0)));
        EXPECT_EQ(std::memcmp(locked.bits, pixels, 8), 0);
        engineTexture->unlockRect(0);

        // A bitmap without pixels or size makes no texture and leaves the output alone.
        EG::CBitmap empty(nullptr, 0, 0, 0);
        EG::ITexture* untouched = reinterpret_cast<EG::ITexture*>(0x1);
        EXPECT_LT(device.createTexture(&untouched, &empty, 0), 0);
        EXPECT_EQ(untouched, reinterpret_cast<EG::ITexture*>(0x1));
    }

    TEST_F(ParticleDeviceTest, AQuadIndexBufferThatCannotBeMadeOrMappedIsReported)
    {
        for (bool failCreate : {true, false})
        {
            cUnlockableIndexDevice engineDevice;
            engineDevice.m_failCreate = failCreate;
            try
            {
                CGraphicsDevice_D3D8 device(&engineDevice, 16);
                ADD_FAILURE() << "no exception";
            }
            catch (const EmberParticles::CEmberGraphicsException& e)
            {
                EXPECT_STREQ(e.GetMessage(), "Can't create quad index buffer");
                EXPECT_EQ(e.GetResult(), failCreate ? resultCode(eDeviceResult::kOutOfVideoMemory)
                                                    : resultCode(eDeviceResult::kDeviceLost));
            }
        }
        cRecordingDevice engineDevice(64, 64);
        EXPECT_THROW(CGraphicsDevice_D3D8(&engineDevice, 0), EmberParticles::CEmberGraphicsException);
        EXPECT_THROW(CGraphicsDevice_D3D8(&engineDevice, 16385), EmberParticles::CEmberGraphicsException);
    }

    // A library on the GL device at the game size, its queue drawn by the renderer's hook.
    class ParticleSceneTest : public ParticleDeviceTest
    {
    public:
        void startParticles()
        {
            startScene();
            m_device = std::make_unique<CGraphicsDevice_D3D8>(m_graphics->getDevice(), 2048);
            m_loader = std::make_unique<EmberBitmapsFileLoader>(m_device.get());
            m_library.reset(EmberParticles::CreateParticleLibrary(EmberParticles::EMBER_SDK_VERSION,
                                                                  EmberParticles::EMBER_FLAG_SHORT_VERTICES));
            m_library->Init(m_device.get(), m_loader.get());
            s_library = m_library.get();
            gfxRenderer::setParticleFlush(&flushParticles);
        }

        // Writes a particle file into the data folder (before startParticles).
        void writeEffect(const std::string& name, const sEmberFileDesc& desc)
        {
            const std::vector<uint8_t> bytes = writeEmberFile(desc);
            writeData(name, std::string(bytes.begin(), bytes.end()));
        }

        // Loads a particle file from the data folder through the file manager, with its textures.
        std::unique_ptr<EmberParticles::IEmberFile> loadEffect(const std::string& name)
        {
            EmberParticles::cEmberFile file(name.c_str());
            EXPECT_TRUE(file.isOpen());
            std::unique_ptr<EmberParticles::IEmberFile> loaded(m_library->LoadEmberFile(&file));
            loaded->CreateTextures();
            return loaded;
        }

        // The first sample effect of the particle writer's description (the spark burst) in the
        // data folder, then the library started and the effect loaded.
        std::unique_ptr<EmberParticles::IEmberFile> startSparkBurst()
        {
            const std::vector<sEmberEffect> effects =
                parseEmberDescription(qmtest::readFile(qmtest::sourcePath("../tools/make_particles.txt")));
            if (effects.empty())
                return nullptr;
            writeEffect(effects[0].fileName, effects[0].file);
            startParticles();
            return loadEffect(effects[0].fileName);
        }

    protected:
        void TearDown() override
        {
            gfxRenderer::setParticleFlush(nullptr);
            s_library = nullptr;
            m_library.reset();
            m_loader.reset();
            m_device.reset();
            ParticleDeviceTest::TearDown();
        }

        std::unique_ptr<CGraphicsDevice_D3D8> m_device;
        std::unique_ptr<EmberBitmapsFileLoader> m_loader;
        std::unique_ptr<EmberParticles::IEmberParticleLibrary> m_library;
    };

    // An effect of one red 64 × 64 particle that stays, in the data folder, the library started.
    std::unique_ptr<EmberParticles::IEmberFile> startRedSquare(ParticleSceneTest& test)
    {
        sEmberLayerDesc layer;
        layer.hasShape = false;
        layer.additive = false;
        layer.rotationMode = 2;
        layer.flags = kEmberLayerEmitOnce;
        layer.key("Velocity") = sEmberKeyList::constant(0);
        layer.key("Life") = sEmberKeyList::constant(1000);
        layer.key("Size") = sEmberKeyList::constant(0.5f);
        layer.key("VisibilityOverLife") = sEmberKeyList::constant(1);
        layer.color.keys = {sEmberColorKey{0, 1, 0, 0, 1}};
        sEmberEmitterDesc emitter;
        emitter.name = "red";
        emitter.layers.push_back(layer);
        sEmberFileDesc desc;
        desc.emitters.push_back(emitter);
        test.writeEffect("particles/red.ember", desc);
        test.startParticles();
        return test.loadEffect("particles/red.ember");
    }

    TEST_F(ParticleSceneTest, ParticlesQueuedBeforeASpriteStayUnderIt)
    {
        auto file = startRedSquare(*this);
        std::unique_ptr<EmberParticles::IEmberParticleEmitter> e(file->CreateEmitter("red"));

        // A 64 × 64 red square about (480, 320), then a green sprite over its lower right quarter.
        e->Move(0.02f, 0.02f, 480, 320, 0, true);
        EXPECT_EQ(e->Render(), 1);
        m_renderer->addQuad(quadAt(480, 320, 64, 64, kGreen));
        m_renderer->flush();
        m_library->Flush();
        EXPECT_TRUE(near(at(460, 300), kRed)) << std::hex << at(460, 300);
        EXPECT_TRUE(near(at(500, 340), kGreen)) << std::hex << at(500, 340);
        EXPECT_TRUE(near(at(530, 370), kGreen));
        EXPECT_TRUE(near(at(440, 280), kBlack));
        e.reset();
    }

    TEST_F(ParticleSceneTest, SpritesAndParticlesWaitSideBySideUntilTheyOverlap)
    {
        auto file = startRedSquare(*this);
        std::unique_ptr<EmberParticles::IEmberParticleEmitter> e(file->CreateEmitter("red"));
        e->Move(0.02f, 0.02f, 480, 320, 0, true);
        auto queuedParticles = [&] { return static_cast<EmberParticles::CEmberParticleLibrary*>(m_library.get())->GetQueuedVertices() / 4; };

        // A green sprite, then the red particle over its lower right quarter: the sprite is drawn
        // first, so the particle covers it.
        m_renderer->addQuad(quadAt(490, 330, 64, 64, kGreen));
        EXPECT_EQ(e->Render(), 1);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 1u);
        EXPECT_EQ(queuedParticles(), 1);
        // A blue sprite far from the particle waits beside it; a third one on it has the
        // particle go into the batches first.
        m_renderer->addQuad(quadAt(100, 100, 20, 20, kBlue));
        EXPECT_EQ(queuedParticles(), 1);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 2u);
        m_renderer->addQuad(quadAt(440, 280, 20, 20, kBlue));
        EXPECT_EQ(queuedParticles(), 0);
        EXPECT_EQ(m_renderer->getQueuedQuads(), 4u);
        m_renderer->flush();
        EXPECT_TRUE(near(at(500, 340), kRed)) << std::hex << at(500, 340);
        EXPECT_TRUE(near(at(540, 380), kGreen)) << std::hex << at(540, 380);
        EXPECT_TRUE(near(at(110, 110), kBlue));
        EXPECT_TRUE(near(at(450, 290), kBlue)) << std::hex << at(450, 290);
        e.reset();
    }

    TEST_F(ParticleSceneTest, TheSampleSparkBurstPlaysAndEnds)
    {
        auto file = startSparkBurst();
        ASSERT_TRUE(file);
        std::unique_ptr<EmberParticles::IEmberParticleEmitter> e(file->CreateEmitter("spark_burst"));
        auto litPixels = [&]() {
            m_renderer->flush();
            const std::vector<uint32_t> all = pixels(0, 0, m_graphics->getBackBufferWidth(), m_graphics->getBackBufferHeight());
            return std::count_if(all.begin(), all.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
        };
        const float dt = 1.0f / 60;
        int frame = 1;
        long peak = 0;
        for (; frame <= 240 && (frame < 3 || e->HasParticles()); ++frame)
        {
            m_renderer->clear(0, 0, 0, 1);
            e->Move(frame * dt, dt, 480, 320, 0, true);
            e->Render();
            // The library's queue goes into the renderer's batches, drawn by its flush.
            m_renderer->flush();
            if (frame == 10)
                peak = litPixels();
        }
        EXPECT_GT(peak, 200);
        EXPECT_FALSE(e->HasParticles()) << "still running after " << frame << " frames";
        m_renderer->clear(0, 0, 0, 1);
        EXPECT_EQ(e->Render(), 0);
        m_renderer->flush();
        EXPECT_EQ(litPixels(), 0);
        file->DestroyTextures();
        e.reset();
    }

    // The sample spark burst a fifth of a second in, its generator seeded, against its reviewed
    // golden image. To make the image again after a deliberate change, run game_gfx_tests with
    // QUILLMARCH_WRITE_GOLDEN=1 and --gtest_filter=*GoldenImage*, then look at the PNG.
    TEST_F(ParticleSceneTest, TheSparkBurstAtAFixedTimeMatchesItsGoldenImage)
    {
        const std::string golden = "game/gfx/golden/spark_burst.png";
        auto file = startSparkBurst();
        ASSERT_TRUE(file);
        std::unique_ptr<EmberParticles::IEmberParticleEmitter> e(file->CreateEmitter("spark_burst"));
        EmberParticles::GetRandom().Seed(2024);
        const float dt = 1.0f / 60;
        for (int frame = 1; frame <= 12; ++frame)
            e->Move(frame * dt, dt, 480, 320, 0, true);
        m_renderer->clear(0.06f, 0.09f, 0.16f, 1);
        EXPECT_GT(e->Render(), 0);
        m_library->Flush();
        m_renderer->flush();
        const int width = static_cast<int>(m_graphics->getBackBufferWidth());
        const int height = static_cast<int>(m_graphics->getBackBufferHeight());
        const std::vector<uint32_t> screen = pixels(0, 0, width, height);
        ASSERT_EQ(screen.size(), static_cast<size_t>(width) * height);

        if (std::getenv("QUILLMARCH_WRITE_GOLDEN"))
        {
            std::vector<uint8_t> rgba;
            for (uint32_t p : screen)
                rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 0xFF});
            const std::vector<uint8_t> png = tools::encodePng(rgba, width, height);
            qmtest::writeFile(qmtest::sourcePath(golden), std::string(png.begin(), png.end()));
            FAIL() << "golden image written to " << golden << ": nothing was compared; review it";
        }
        const std::string png = qmtest::readFile(qmtest::sourcePath(golden));
        sDecodedImage image;
        ASSERT_TRUE(decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image)) << "cannot decode " << golden;
        ASSERT_EQ(image.m_width, static_cast<uint32_t>(width));
        ASSERT_EQ(image.m_height, static_cast<uint32_t>(height));
        int differing = 0;
        for (size_t i = 0; i < screen.size(); ++i)
        {
            const uint8_t* bgra = &image.m_pixels[i * 4];
            const uint32_t expected = uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | bgra[0];
            differing += near(screen[i], expected, kGoldenChannelTolerance) ? 0 : 1;
        }
        EXPECT_LE(differing, static_cast<int>(kGoldenMaxDifferingFraction * width * height))
            << differing << " of " << width * height << " pixels differ from " << golden;
        file->DestroyTextures();
        e.reset();
    }
}
