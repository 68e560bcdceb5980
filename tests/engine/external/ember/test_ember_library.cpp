// The library object: its factory, the batch vertex buffer and flushing on the recording
// device, the device interface's own bodies, and loading files by name (the sample effects too).
#include "emberfilekit.h"

#include "ember/embergraphics.h"
#include "ember/emberrecording.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace EmberParticles;
using embertest::cEmberFileTest;

// Creating and destroying go through the factory and the interface pointer, while the live count
// is read from the concrete class as a static.
TEST(EmberLibrary, TheFactoryTakesOnlyItsOwnVersionAndCountsLibraries)
{
    try
    {
        // The message shows 0x1010E as 1.1.14, one byte for each part. If the factory accepted the
        // version after all, delete would free the library and the next line would fail the test.
        delete CreateParticleLibrary(0x1010E, 0);
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Incompatible Ember.dll and SDK version (DLL = 1.1.14, SDK = 1.1.15)");
    }
    // The count is compared with its value before the call, so the test does not depend on
    // libraries that are alive elsewhere in the process.
    const int before = CEmberParticleLibrary::GetLiveCount();
    std::unique_ptr<IEmberParticleLibrary> library(CreateParticleLibrary(EMBER_SDK_VERSION, EMBER_FLAG_SHORT_VERTICES));
    EXPECT_EQ(CEmberParticleLibrary::GetLiveCount(), before + 1);
    EXPECT_EQ(library->GetBatchSize(), 2048);
    EXPECT_EQ(static_cast<CEmberParticleLibrary*>(library.get())->GetFlags(), EMBER_FLAG_SHORT_VERTICES);
    // Released by hand, because the pointer would otherwise keep the library alive until after the
    // last check.
    library.reset();
    EXPECT_EQ(CEmberParticleLibrary::GetLiveCount(), before);
}

// Takes one library through Init, an empty flush, a full flush, a failing flush and Done for each
// vertex format, then lets a device refuse the buffer. The recorded calls are compared as whole
// lists, so an extra device call fails as much as a missing one.
TEST(EmberLibrary, InitMakesTheBatchBufferOfItsVertexFormatAndFlushDrawsTheQueue)
{
    struct sCase
    {
        uint32_t flags;
        const char* buffer;
        int32_t vertexSize;
    };
    // 8192 vertices are four corners for each of the 2048 quads in a batch. The flag chooses
    // between vertices of 24 and 28 bytes.
    for (const sCase& c : {sCase{EMBER_FLAG_SHORT_VERTICES, "createVertexBuffer2 8192 24 0x10009", 24},
                           sCase{0, "createVertexBuffer2 8192 28 0x1000D", 28}})
    {
        EmberGraphics::CRecordingDevice device;
        CMemoryBitmapsFileLoader loader(&device);
        {
            // The library lives in an inner scope and so is destroyed before the loader and the
            // device whose pointers it was given.
            CEmberParticleLibrary library(c.flags);
            library.Init(&device, &loader);
            EXPECT_EQ(device.m_Calls, std::vector<std::string>{c.buffer});
            EXPECT_EQ(library.GetVertexSize(), c.vertexSize);
            EXPECT_EQ(library.GetCurrentTexture(), nullptr);
            EXPECT_FALSE(library.IsAdditive() || library.IsAlphaBlend());

            // Nothing queued: nothing drawn, and the texture is cleared all the same.
            EmberGraphics::CRecordingTexture texture(&device, 8, 4, nullptr);
            // Drops the call that Init recorded, so that the next check sees what Flush does and
            // nothing else.
            device.m_Calls.clear();
            library.SetCurrentTexture(&texture);
            library.Flush();
            EXPECT_TRUE(device.m_Calls.empty());
            EXPECT_EQ(library.GetCurrentTexture(), nullptr);

            // The empty flush has cleared the texture, so it has to be set again before this draw.
            library.SetCurrentTexture(&texture);
            // Vertices are written straight into the staging array. SetQueuedVertices then tells
            // Flush how many of them count, and just those are copied: 12 * 24 = 288 bytes, or 12
            // * 28 = 336.
            library.GetStagingVertices()[0] = 0xAB;
            library.SetQueuedVertices(12);
            library.Flush();
            // The copy has to come before the draw that reads it. Twelve vertices at four to a
            // quad make the three quads of the last call.
            EXPECT_EQ(device.m_Calls, (std::vector<std::string>{"setData 0 " + std::to_string(12 * c.vertexSize) + " discard",
                                                                 "setTexture 0 8x4", "renderQuads2 0 3"}));
            EXPECT_EQ(library.GetQueuedVertices(), 0);
            EXPECT_EQ(library.GetCurrentTexture(), nullptr);

            // A copy that fails is reported, and the queue is gone all the same.
            device.m_nSetDataResult = -3;
            // Something must be queued here: an empty flush makes no device call and would never
            // meet the failing copy.
            library.SetQueuedVertices(4);
            EXPECT_THROW(library.Flush(), CEmberGraphicsException);
            EXPECT_EQ(library.GetQueuedVertices(), 0);

            // Done releases the vertex buffer and the staging array itself; the destructor runs
            // later, at the end of the scope.
            library.Done();
            EXPECT_EQ(device.m_nLiveObjects, 1) << "only the test's texture";
            EXPECT_EQ(library.GetStagingVertices(), nullptr);
        }
    }

    EmberGraphics::CRecordingDevice failing;
    failing.m_nVertexBufferResult = -9;
    CEmberParticleLibrary library(0);
    try
    {
        // No loader is needed, as the refused vertex buffer is what ends Init. The device's result
        // travels in the exception.
        library.Init(&failing, nullptr);
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberGraphicsException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Can't particles vertex buffer");
        EXPECT_EQ(e.GetResult(), -9);
    }
}

namespace
{
    // A first-generation buffer and a device that offers only the first-generation operations.
    class cOldBuffer : public EmberGraphics::IVertexBuffer
    {
    public:
        // The counter belongs to the device and is borrowed here, so the device must outlive its
        // buffers.
        explicit cOldBuffer(int* live) : m_live(live) { ++*m_live; }
        ~cOldBuffer() override { --*m_live; }
        // The result can be set from outside, which lets a test make the lock fail.
        int32_t lock() override { return lockResult; }
        int32_t unlock() override { return 0; }
        void* getData() override { return bytes; }

        // The size is fixed whatever the device is asked for, so offset plus length must stay
        // within 16.
        uint8_t bytes[16] = {};
        int32_t lockResult = 0;

    private:
        int* m_live;
    };

    class cOldDevice : public EmberGraphics::CRecordingDevice
    {
    public:
        int32_t createVertexBuffer(EmberGraphics::IVertexBuffer** ppBuffer, int32_t, int32_t, uint32_t, uint32_t) override
        {
            *ppBuffer = new cOldBuffer(&live);
            return 0;
        }
        // Calls the interface's own body by its qualified name, past the recording device's
        // override. That body comes back through the virtual createVertexBuffer above and wraps
        // the old buffer it gets.
        int32_t createVertexBuffer2(EmberGraphics::IVertexBuffer2** ppBuffer, int32_t a, int32_t b, uint32_t c,
                                    uint32_t d) override
        {
            return IDevice::createVertexBuffer2(ppBuffer, a, b, c, d);
        }
        int32_t renderQuads(EmberGraphics::IVertexBuffer*, int32_t nFirst, int32_t nQuads, uint32_t) override
        {
            // Packs both arguments into one number, first quad 3 and count 5 giving 305. This
            // stays unambiguous for counts below 100.
            drawn = nFirst * 100 + nQuads;
            return 0;
        }
        int32_t renderQuads2(EmberGraphics::IVertexBuffer2* pBuffer, int32_t a, int32_t b, uint32_t c) override
        {
            return IDevice::renderQuads2(pBuffer, a, b, c);
        }

        int live = 0;
        int drawn = 0;
    };
}

// The second-generation calls are made on a device that implements just the first generation, so
// each result below has passed through the adaptor.
TEST(EmberDevice, TheInterfaceBodiesAdaptFirstGenerationBuffersAndReportWhatIsMissing)
{
    cOldDevice device;
    EmberGraphics::IVertexBuffer2* buffer = nullptr;
    ASSERT_EQ(device.createVertexBuffer2(&buffer, 4, 4, 0, 0), 0);
    // The cast proves which class the interface body made, and gives access to the old buffer
    // inside it.
    auto* adaptor = dynamic_cast<EmberGraphics::CVertexBuffer2Adaptor*>(buffer);
    ASSERT_TRUE(adaptor);
    const uint32_t value = 0x11223344;
    EXPECT_EQ(buffer->setData(&value, 8, 4, true), 0);
    // The offset of 8 was honoured: on a little-endian machine the lowest byte, 0x44, is stored
    // first.
    EXPECT_EQ(static_cast<cOldBuffer*>(adaptor->GetBuffer())->bytes[8], 0x44);
    // With the lock refused, setData has to hand back the lock's own result.
    static_cast<cOldBuffer*>(adaptor->GetBuffer())->lockResult = -2;
    EXPECT_EQ(buffer->setData(&value, 0, 4, true), -2);
    EXPECT_EQ(device.renderQuads2(buffer, 3, 5, 0), 0);
    EXPECT_EQ(device.drawn, 305);
    EXPECT_EQ(device.live, 1);
    delete buffer;
    EXPECT_EQ(device.live, 0) << "the adaptor owns its buffer";

    // A device without the first-generation operations reports them and answers -1.
    EmberGraphics::CRecordingDevice modern;
    embertest::cAssertionCapture capture;
    EmberGraphics::IVertexBuffer* old = nullptr;
    // The qualified calls reach the interface's bodies. A plain call would run whatever override
    // the device's class has.
    EXPECT_EQ(modern.IDevice::createVertexBuffer(&old, 1, 1, 0, 0), -1);
    EXPECT_EQ(modern.IDevice::renderQuads(nullptr, 0, 1, 0), -1);
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"0 && \"You must implement CreateVertexBuffer method\"",
                                                           "0 && \"You must implement RenderQuads method\""}));
    // A device object's hooks do nothing.
    EmberGraphics::CRecordingVertexBuffer vertices(&modern, 1, 24, 0x10009);
    EXPECT_EQ(vertices.invalidate(), 0);
    EXPECT_EQ(vertices.restore(), 0);
}

// Both ways of loading get the same bytes, first with one byte too many and then cut short, and
// differ in how they answer.
TEST_F(cEmberFileTest, LoadingByNameNeedsTheWholeFileButTheCallersFileDoesNot)
{
    const std::string dir = qmtest::caseDir();
    std::vector<uint8_t> bytes = writeEmberFile(embertest::smallEffect());
    bytes.push_back(0);
    ASSERT_TRUE(qmtest::writeFile(dir + "/trailing.ember", std::string(bytes.begin(), bytes.end())));
    embertest::cBasePath base(dir);

    try
    {
        delete m_library->LoadEmberFile("trailing.ember");
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Invalid or corrupted .ember file 'trailing.ember'");
    }
    // The same bytes load from the caller's file, where data may follow the effect.
    EXPECT_TRUE(load(bytes)) << m_error;

    try
    {
        delete m_library->LoadEmberFile("absent.ember");
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Unable to open .ember file 'absent.ember'");
    }

    // Cut short: by name the archive's own error, through the caller's file a CEmberException.
    bytes.resize(bytes.size() - 10);
    // The ten bytes taken off are the added zero and the last nine of the effect. That ends the
    // file inside a four-byte value, hence the three bytes in the message.
    ASSERT_TRUE(qmtest::writeFile(dir + "/cut.ember", std::string(bytes.begin(), bytes.end())));
    EXPECT_EQ(embertest::fileErrorOf([&] { delete m_library->LoadEmberFile("cut.ember"); }),
              "Archive serialization error: Cannot read 4 bytes, 3 readed");
    EXPECT_FALSE(load(bytes));
    EXPECT_EQ(m_error, "Archive serialization error: Cannot read 4 bytes, 3 readed");
    EXPECT_EQ(liveDeviceObjects(), 0);
}

TEST_F(cEmberFileTest, TheSampleEffectsLoadWithTheirTextures)
{
    const char* data = std::getenv("QM_GAME_DATA");
    // Stops the test here, before a null pointer could be used as the base path.
    ASSERT_TRUE(data) << "QM_GAME_DATA names the build's data folder";
    embertest::cBasePath base(data);
    for (const char* name : {"particles/spark_burst.ember", "particles/smoke_puff.ember"})
    {
        std::unique_ptr<IEmberFile> file(m_library->LoadEmberFile(name));
        ASSERT_EQ(file->GetNumEmitters(), 1) << name;
        IEmberParticleEmitterPrototype* prototype = file->GetEmitter(0);
        // An emitter is expected to carry its file's name without folder and extension, such as
        // spark_burst for particles/spark_burst.ember.
        const std::string stem = std::filesystem::path(name).stem().string();
        EXPECT_EQ(file->FindEmitter(stem.c_str()), prototype) << name;
        file->CreateTextures();
        int a = 0, b = 0;
        file->GetTextureInfo(&a, &b);
        EXPECT_GT(a, 0) << name;
        file->DestroyTextures();
    }
}
