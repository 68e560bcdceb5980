// Drawing particles on the recording device: which particles are drawn, the batches and the
// device calls they make, and the quads written (follow, colour byte order, clamped colours).
#include "emberrunkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace EmberParticles;
using embertest::cEmberRunTest;
using embertest::effectOf;
using embertest::stillLayer;

namespace
{
    struct sVertex
    {
        float x, y, z;
        uint32_t color;
        float u, v;
    };
    // queuedVertices copies raw bytes into this struct, so its size and field order have to match
    // the vertex the library writes. Padding or a new field would shift each value read after it.
    static_assert(sizeof(sVertex) == 24);

    // The queued 24-byte vertices of the library.
    std::vector<sVertex> queuedVertices(const CEmberParticleLibrary& library)
    {
        // The count covers vertices not yet handed to the device, so a test has to call this
        // between Render and Flush. At four vertices per quad, one queued particle gives a vector
        // of 4.
        std::vector<sVertex> vertices(static_cast<size_t>(library.GetQueuedVertices()));
        std::memcpy(vertices.data(), library.GetStagingVertices(), vertices.size() * sizeof(sVertex));
        return vertices;
    }

    // An emit-once layer of count particles that live long.
    sEmberLayerDesc burstLayer(uint32_t count)
    {
        sEmberLayerDesc layer = stillLayer();
        layer.flags = kEmberLayerEmitOnce;
        layer.emitOnceCount = count;
        // A life of 1000, against steps of 0.02, keeps the whole burst alive, so tests can compare
        // the result of Render with count exactly.
        layer.key("Life") = sEmberKeyList::constant(1000);
        return layer;
    }

    int countCalls(const std::vector<std::string>& calls, const std::string& prefix)
    {
        // rfind with position 0 can match only at the start of the string, which makes it a prefix
        // test. A short prefix also matches longer arguments: "setBlendFunc 4 1" would count
        // "setBlendFunc 4 10" too.
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    class cBgrDevice : public EmberGraphics::CRecordingDevice
    {
    public:
        // With 1 the library is expected to put red in the low byte: opaque red is 0xFF0000FF here
        // and 0xFFFF0000 on the plain recording device.
        int32_t isBGRColorOrder() override { return 1; }
    };
}

TEST_F(cEmberRunTest, OnlyParticlesMoreVisibleThanOneHundredthAreDrawn)
{
    // The two values lie on either side of the limit: 0.01 itself is not drawn, 0.011 is.
    for (float visibility : {0.01f, 0.011f})
    {
        sEmberLayerDesc layer = burstLayer(1);
        layer.key("Visibility") = sEmberKeyList::constant(visibility);
        auto e = emitterOf(effectOf({layer}));
        ASSERT_TRUE(e);
        e->Move(0.02f, 0.02f);
        // Comparing with 0.0105, halfway between the two cases, picks the expected count without
        // relying on how 0.01f rounds.
        EXPECT_EQ(e->Render(), visibility > 0.0105f ? 1 : 0) << visibility;
        m_library->Flush();
    }
}

TEST_F(cEmberRunTest, EmittersOfOneTextureAndBlendShareOneDrawAtFlush)
{
    sEmberFileDesc file = effectOf({burstLayer(3)});
    auto first = emitterOf(file);
    auto second = emitterOf(file);
    ASSERT_TRUE(first && second);
    first->Move(0.02f, 0.02f);
    second->Move(0.02f, 0.02f, 50, 0, 0, true);
    // The log is emptied after the moves, so the counts below come from rendering alone.
    m_device.m_Calls.clear();
    EXPECT_EQ(first->Render(), 3);
    EXPECT_EQ(second->Render(), 3);
    // Render only queues quads and sets state. As both emitters agree on texture and blend,
    // nothing forces a draw between them.
    EXPECT_EQ(countCalls(m_device.m_Calls, "renderQuads2"), 0);
    // The layer's blend: additive with alpha, set through the device each time a layer draws.
    EXPECT_EQ(countCalls(m_device.m_Calls, "setBlendFunc 4 1"), 2);
    EXPECT_EQ(countCalls(m_device.m_Calls, "setRenderState 0 1"), 2);
    m_library->Flush();
    EXPECT_EQ(countCalls(m_device.m_Calls, "renderQuads2"), 1);
    // The last number is the quad count: 3 from each emitter, 6 in a single call.
    EXPECT_EQ(m_device.m_Calls.back(), "renderQuads2 0 6");

    // Drawn together, layer by layer, they make the same single batch.
    struct sList : IEmberParticleEmitterList
    {
        std::vector<IEmberParticleEmitter*> emitters;
        int GetNumEmitters() override { return static_cast<int>(emitters.size()); }
        IEmberParticleEmitter* GetEmitter(int i) override { return emitters[static_cast<size_t>(i)]; }
    } list;
    // The list holds borrowed pointers; first and second keep ownership and outlive it.
    list.emitters = {first.get(), second.get()};
    m_device.m_Calls.clear();
    EXPECT_EQ(m_files.front()->RenderEmitters(list), 6);
    m_library->Flush();
    EXPECT_EQ(countCalls(m_device.m_Calls, "renderQuads2"), 1);
    // The chain is taken apart again.
    EXPECT_EQ(first->GetLayer(0).GetOldest()->pNext, nullptr);
    // Rendering as a list joins the emitters' particles end to end, so the check looks at both
    // sides of the joint: the oldest of the first and the newest of the second.
    EXPECT_EQ(second->GetLayer(0).GetNewest()->pPrev, nullptr);
    // A link left behind would let this walk run on into the second emitter's particles and return
    // more than 3.
    EXPECT_EQ(first->Render(), 3);
    m_library->Flush();
}

TEST_F(cEmberRunTest, ABlendChangeDrawsWhatIsQueuedFirst)
{
    sEmberLayerDesc blended = burstLayer(2);
    blended.additive = false;
    auto e = emitterOf(effectOf({burstLayer(2), blended}));
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f);
    m_device.m_Calls.clear();
    EXPECT_EQ(e->Render(), 4);
    m_library->Flush();
    // The order is the point: the first layer's two quads are uploaded and drawn before the second
    // layer's blend is set, otherwise they would be drawn with the wrong blend. Each upload is 2
    // quads × 4 vertices × 24 bytes = 192 bytes.
    EXPECT_EQ(m_device.m_Calls,
              (std::vector<std::string>{"setRenderState 0 1", "setBlendFunc 4 1", "setData 0 192 discard",
                                        "setTexture 0 none", "renderQuads2 0 2", "setRenderState 0 1",
                                        "setBlendFunc 4 5", "setData 0 192 discard", "setTexture 0 none",
                                        "renderQuads2 0 2"}));
}

TEST_F(cEmberRunTest, ARandomSubsetDrawsAboutTheShareAskedForAndChangesFromFrameToFrame)
{
    auto e = emitterOf(effectOf({burstLayer(10)}));
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f);
    int total = 0;
    std::vector<int> counts;
    for (int frame = 0; frame < 400; ++frame)
    {
        counts.push_back(e->Render(3, true));
        total += counts.back();
        m_library->Flush();
    }
    // The share is right on average, not in each frame. If each of the 10 particles were picked on
    // its own with chance 0.3, one frame would spread by about 1.45 and the mean of 400 by about
    // 0.07, so 0.4 leaves ample room.
    EXPECT_NEAR(total / 400.0, 3.0, 0.4);
    // Equal extremes would mean that each frame drew the same number, so the choice would not be
    // random per particle.
    EXPECT_GT(*std::max_element(counts.begin(), counts.end()), *std::min_element(counts.begin(), counts.end()));
    // Without the random choice the count is exact; more than there are draws them all.
    EXPECT_EQ(e->Render(3, false), 3);
    EXPECT_EQ(e->Render(30, true), 10);
    m_library->Flush();
}

TEST_F(cEmberRunTest, FollowOneKeepsParticlesAtTheirBirthOffsetsAroundTheMovingEmitter)
{
    sEmberLayerDesc layer = burstLayer(1);
    layer.follow = 1;
    // At this speed a particle that moved freely would soon leave its birth place, so the position
    // check below would fail if velocity were applied.
    layer.key("Velocity") = sEmberKeyList::constant(300);
    sEmberFileDesc file = effectOf({layer});
    file.emitters[0].shape = 1;
    file.emitters[0].key("ShapeWidth") = sEmberKeyList::constant(40);
    auto e = emitterOf(file);
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f, 0, 0, 0, true);
    // The offset is copied before the emitter moves on, to have the value at birth to compare
    // with.
    const CVector3 offset = e->GetLayer(0).GetNewest()->offset;
    // The last step is 19, which leaves the emitter at x = 100 + 19 = 119 and y = 50, the values
    // expected below.
    for (int step = 2; step < 20; ++step)
        e->Move(step * 0.02f, 0.02f, 100.0f + step, 50, 0, true);
    ASSERT_EQ(e->Render(), 1);
    const std::vector<sVertex> quad = queuedVertices(*m_library);
    ASSERT_EQ(quad.size(), 4u);
    // Corners 0 and 2 are opposite, so their midpoint is the particle's centre whatever the quad's
    // size or rotation.
    EXPECT_NEAR((quad[0].x + quad[2].x) / 2, 119 + offset.x, 1e-3f);
    EXPECT_NEAR((quad[0].y + quad[2].y) / 2, 50 + offset.y, 1e-3f);
    m_library->Flush();
}

TEST_F(cEmberRunTest, QuadColoursFollowTheDeviceByteOrderAndAreClamped)
{
    struct sCase
    {
        bool bgr;
        float tint;
        float red;
        uint32_t color;
    };
    // A tint of -1 makes red negative, which has to stop at 0 and leave opaque black, 0xFF000000.
    for (const sCase& c : {sCase{false, 1, 1, 0xFFFF0000u}, sCase{true, 1, 1, 0xFF0000FFu},
                           // 0.75 × 2 is above 1: full red, never a byte wrapped round.
                           sCase{false, 2, 0.75f, 0xFFFF0000u}, sCase{false, -1, 1, 0xFF000000u}})
    {
        // Devices, loader and library are declared before the file and the emitter, so they are
        // destroyed after them. The library holds on to the device given to Init, so keep this
        // order.
        cBgrDevice bgrDevice;
        EmberGraphics::CRecordingDevice plainDevice;
        EmberGraphics::CRecordingDevice& device = c.bgr ? bgrDevice : plainDevice;
        CMemoryBitmapsFileLoader loader(&device);
        CEmberParticleLibrary library(EMBER_FLAG_SHORT_VERTICES);
        library.Init(&device, &loader);
        sEmberLayerDesc layer = burstLayer(1);
        layer.color.keys = {sEmberColorKey{0, c.red, 0, 0, 1}};
        CMemoryEmberFileIO io(writeEmberFile(effectOf({layer})));
        std::unique_ptr<IEmberFile> file(library.LoadEmberFile(&io));
        std::unique_ptr<IEmberParticleEmitter> e(file->CreateEmitter("e"));
        // The tint multiplies the gradient colour: 0.75 × 2 = 1.5, which is clamped to 1 and
        // written as 0xFF.
        e->SetTint(c.tint, 1, 1, 1);
        e->Move(0.02f, 0.02f, 0, 0, 0, true);
        ASSERT_EQ(e->Render(), 1);
        for (const sVertex& v : queuedVertices(library))
            EXPECT_EQ(v.color, c.color) << std::hex << c.color;
        library.Flush();
    }
}

TEST_F(cEmberRunTest, ATintWithoutAlphaDrawsNothingAndAFullBatchIsDrawnAtOnce)
{
    // One particle more than the 2048 quads a batch holds, so that rendering has to overflow it
    // once.
    auto e = emitterOf(effectOf({burstLayer(2049)}));
    ASSERT_TRUE(e);
    e->Move(0.02f, 0.02f);
    e->SetTint(1, 1, 1, 0);
    EXPECT_EQ(e->Render(), 0);
    e->SetTint(1, 1, 1, 1);
    m_device.m_Calls.clear();
    EXPECT_EQ(e->Render(), 2049);
    // The full batch goes out within Render, before any Flush, and the return value still counts
    // all 2049 particles.
    EXPECT_EQ(countCalls(m_device.m_Calls, "renderQuads2 0 2048"), 1);
    // 2049 - 2048 leaves one quad, 4 vertices, for the Flush below.
    EXPECT_EQ(m_library->GetQueuedVertices(), 4);
    m_library->Flush();
    EXPECT_EQ(m_device.m_Calls.back(), "renderQuads2 0 1");
}
