// Reading particle files: versions and their conversions, every field from writer to reader,
// damaged and cut files (each refused with nothing left behind), and the mesh scene.
#include "emberfilekit.h"

#include "ember/embergraphics.h"
#include "ember/emberprototype.h"
#include "ember/embershape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace EmberParticles;
using embertest::cEmberFileTest;

namespace
{
    using cLayer = CEmberParticleLayerPrototype;
    using cEmitter = CEmberParticleEmitterPrototype;

    // The reader's member of every writer parameter name.
    const std::pair<const char*, CEmberKeyList cLayer::*> kLayerLists[] = {
        {"Life", &cLayer::m_Life}, {"Size", &cLayer::m_Size}, {"Spin", &cLayer::m_Spin},
        {"Velocity", &cLayer::m_Velocity}, {"Number", &cLayer::m_Number}, {"Visibility", &cLayer::m_Visibility},
        {"MotionRand", &cLayer::m_MotionRand}, {"LifeVar", &cLayer::m_LifeVar}, {"SizeVar", &cLayer::m_SizeVar},
        {"NumberVar", &cLayer::m_NumberVar}, {"MotionRandVar", &cLayer::m_MotionRandVar},
        {"VelocityVar", &cLayer::m_VelocityVar}, {"SizeOverLife", &cLayer::m_SizeOverLife},
        {"MotionRandOverLife", &cLayer::m_MotionRandOverLife}, {"VelocityOverLife", &cLayer::m_VelocityOverLife},
        {"SpinOverLife", &cLayer::m_SpinOverLife}, {"Height", &cLayer::m_Height}, {"HeightVar", &cLayer::m_HeightVar},
        {"HeightOverLife", &cLayer::m_HeightOverLife}, {"Weight", &cLayer::m_Weight},
        {"WeightOverLife", &cLayer::m_WeightOverLife}, {"WeightVar", &cLayer::m_WeightVar},
        {"WindFactor", &cLayer::m_WindFactor}, {"WindFactorVar", &cLayer::m_WindFactorVar},
        {"WindFactorOverLife", &cLayer::m_WindFactorOverLife}, {"VisibilityOverLife", &cLayer::m_VisibilityOverLife},
        {"VisibilityVar", &cLayer::m_VisibilityVar}, {"Reserved", &cLayer::m_Reserved},
        {"ReservedVar", &cLayer::m_ReservedVar}, {"ReservedOverLife", &cLayer::m_ReservedOverLife},
        {"ElevationMin", &cLayer::m_ElevationMin}, {"ElevationMax", &cLayer::m_ElevationMax},
        {"Orbit", &cLayer::m_Orbit}, {"Attraction", &cLayer::m_Attraction}, {"ReservedVarA", &cLayer::m_ReservedVarA},
        {"ReservedVarB", &cLayer::m_ReservedVarB}, {"OrbitOverLife", &cLayer::m_OrbitOverLife},
        {"AttractionOverLife", &cLayer::m_AttractionOverLife}, {"SpinVar", &cLayer::m_SpinVar},
        {"MeshSpin", &cLayer::m_MeshSpin}, {"MeshSpinVar", &cLayer::m_MeshSpinVar},
        {"MeshSpinOverLife", &cLayer::m_MeshSpinOverLife}};
    // Ties the table to the library's own count: a key list added there stops the build until it
    // has an entry here, so it cannot go untested unnoticed.
    static_assert(std::size(kLayerLists) == kEmberLayerKeyLists);

    // The same pairing for the emitter. The name finds the written list and the member pointer
    // finds the list that was read.
    const std::pair<const char*, CEmberKeyList cEmitter::*> kEmitterLists[] = {
        {"LifeScale", &cEmitter::m_LifeScale}, {"SizeScale", &cEmitter::m_SizeScale},
        {"NumberScale", &cEmitter::m_NumberScale}, {"SpinScale", &cEmitter::m_SpinScale},
        {"VelocityScale", &cEmitter::m_VelocityScale}, {"VisibilityScale", &cEmitter::m_VisibilityScale},
        {"MotionRandScale", &cEmitter::m_MotionRandScale}, {"Direction", &cEmitter::m_Direction},
        {"Spread", &cEmitter::m_Spread}, {"WeightScale", &cEmitter::m_WeightScale}, {"Zoom", &cEmitter::m_Zoom},
        {"ShapeAngle", &cEmitter::m_ShapeAngle}, {"ShapeWidth", &cEmitter::m_ShapeWidth},
        {"ShapeHeight", &cEmitter::m_ShapeHeight}, {"ColorBlend", &cEmitter::m_ColorBlend},
        {"WindScale", &cEmitter::m_WindScale}, {"ReservedScale", &cEmitter::m_ReservedScale},
        {"OrbitScale", &cEmitter::m_OrbitScale}, {"AttractionScale", &cEmitter::m_AttractionScale},
        {"MeshSpinScale", &cEmitter::m_MeshSpinScale}};
    static_assert(std::size(kEmitterLists) == kEmberEmitterKeyLists);

    // Keys are compared for exact equality, since a value should pass from writer to reader
    // without arithmetic.
    void expectSameKeys(const sEmberKeyList& written, const CEmberKeyList& read, const std::string& name)
    {
        // The loop below counts by the written list, so a differing count has to end the
        // comparison first. ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_EQ(read.GetNumKeys(), static_cast<int>(written.keys.size())) << name;
        EXPECT_EQ(read.IsSmooth(), written.smooth) << name;
        for (size_t k = 0; k < written.keys.size(); ++k)
        {
            EXPECT_EQ(read.GetKey(static_cast<int>(k)).time, written.keys[k].time) << name;
            EXPECT_EQ(read.GetKey(static_cast<int>(k)).value, written.keys[k].value) << name;
        }
    }

    // Distinct values in every parameter; list i gets 1 to 4 keys, smooth every other one.
    void fillDistinct(sEmberLayerDesc& layer, float base)
    {
        for (size_t i = 0; i < layer.keys.size(); ++i)
        {
            layer.keys[i].keys.clear();
            // List 6, for example, gets 6 % 4 + 1 = 3 keys, with the values base + 6, base + 6.25
            // and base + 6.5. The offsets end at 0.75, so two lists never share a value and a
            // swapped pair is noticed.
            for (size_t k = 0; k <= i % 4; ++k)
                layer.keys[i].keys.push_back(sEmberKey{float(k), base + float(i) + float(k) * 0.25f});
            layer.keys[i].smooth = i % 2 == 1;
        }
    }

    void fillDistinct(sEmberEmitterDesc& emitter, float base)
    {
        for (size_t i = 0; i < emitter.keys.size(); ++i)
        {
            emitter.keys[i].keys.clear();
            // The key counts are shifted by one against the layer's: list 6 gets four keys, from
            // base + 6 to base + 7.5. With steps of 0.5 a later key can equal a value in the next
            // list, so it is the first key that tells neighbouring lists apart.
            for (size_t k = 0; k <= (i + 1) % 4; ++k)
                emitter.keys[i].keys.push_back(sEmberKey{float(k), base + float(i) + float(k) * 0.5f});
            emitter.keys[i].smooth = i % 3 == 0;
        }
    }

    // Declared ahead because the two functions call each other: an emitter holds layers, and a
    // layer can hold sub-emitters.
    void expectLayer(const sEmberLayerDesc& w, const cLayer& r);

    // Walks the written description and the prototype that was read side by side, down through the
    // layers and their sub-emitters. The recursion ends at layers that have no sub-emitters.
    void expectEmitter(const sEmberEmitterDesc& w, const cEmitter& r)
    {
        for (const auto& [name, member] : kEmitterLists)
            expectSameKeys(w.key(name), r.*member, name);
        EXPECT_EQ(r.m_Wind.x, w.windX);
        EXPECT_EQ(r.m_Wind.y, w.windY);
        // The description holds just two wind components; the third must come out as zero.
        EXPECT_EQ(r.m_Wind.z, 0);
        EXPECT_STREQ(r.m_Name.GetString(), w.name.c_str());
        EXPECT_EQ(r.m_Color, CVector4(w.color[0], w.color[1], w.color[2], w.color[3]));
        EXPECT_EQ(r.m_bUniform, w.uniform);
        EXPECT_EQ(r.m_nPointsAcross, int32_t(w.pointsAcross));
        EXPECT_EQ(r.m_nPointsAlong, int32_t(w.pointsAlong));
        EXPECT_EQ(r.m_bInverted, w.inverted);
        EXPECT_EQ(r.m_bBothDirections, w.bothDirections);
        EXPECT_EQ(r.m_nShape, int32_t(w.shape));
        // Two bits of one written number become two separate members, so a value of 3 sets both.
        EXPECT_EQ(r.m_b3D, (w.flags & 1) != 0);
        EXPECT_EQ(r.m_bSecondFlag, (w.flags & 2) != 0);
        EXPECT_EQ(r.m_nTrigger, int32_t(w.trigger));
        EXPECT_EQ(r.m_fDuration, w.duration);
        // Ends the comparison on a differing count, before the loop could index a layer that was
        // not read.
        ASSERT_EQ(r.m_Layers.GetNumObjects(), int(w.layers.size()));
        for (size_t i = 0; i < w.layers.size(); ++i)
        {
            // The back pointer must hold the address of the emitter in its final place. A pointer
            // taken before the object was moved or copied would fail here.
            EXPECT_EQ(r.m_Layers[int(i)].m_pEmitter, &r);
            expectLayer(w.layers[i], r.m_Layers[int(i)]);
        }
    }

    void expectLayer(const sEmberLayerDesc& w, const cLayer& r)
    {
        // Each list is looked up by name on the written side, so the order of the table does not
        // matter.
        for (const auto& [name, member] : kLayerLists)
            expectSameKeys(w.key(name), r.*member, name);
        EXPECT_STREQ(r.m_Name.GetString(), w.name.c_str());
        EXPECT_EQ(r.m_bAdditive, w.additive);
        EXPECT_EQ(r.m_nRotationMode, w.rotationMode);
        EXPECT_EQ(r.m_nRotationAngle, w.rotationAngle);
        EXPECT_EQ(r.m_bFlipU, w.flipU);
        EXPECT_EQ(r.m_bFlipV, w.flipV);
        EXPECT_EQ(r.m_bEmitOnce, (w.flags & kEmberLayerEmitOnce) != 0);
        EXPECT_EQ(r.m_bImmortal, (w.flags & kEmberLayerImmortal) != 0);
        EXPECT_EQ(r.m_bRandomSpinSign, (w.flags & kEmberLayerRandomSpinSign) != 0);
        EXPECT_EQ(r.m_bRandomOrbitSign, (w.flags & kEmberLayerRandomOrbitSign) != 0);
        // The sense is reversed on reading: a set bit for separate height means that the size is
        // not uniform.
        EXPECT_EQ(r.m_bUniformSize, (w.flags & kEmberLayerSeparateHeight) == 0);
        ASSERT_EQ(r.m_Color.GetKeys().size(), w.color.keys.size());
        for (size_t k = 0; k < w.color.keys.size(); ++k)
        {
            const sEmberColorKey& key = w.color.keys[k];
            EXPECT_EQ(r.m_Color.GetKeys()[k].time, key.time);
            EXPECT_EQ(r.m_Color.GetKeys()[k].color, CVector4(key.r, key.g, key.b, key.a));
        }
        EXPECT_EQ(r.m_Color.GetRepeat(), w.color.repeat);
        EXPECT_EQ(r.m_Color.IsRandom(), w.color.random);
        EXPECT_EQ(r.m_fFollow, w.follow);
        EXPECT_EQ(r.m_bReverseDrawOrder, w.reverseDrawOrder);
        EXPECT_EQ(r.m_OrientationType, w.orientationType);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(r.m_OrientationAngles[i], w.orientation[i]);
        ASSERT_EQ(r.m_Meshes.size(), w.meshes.size());
        // Added up in 64 bits from the written weights and compared with the reader's stored sum;
        // weights of 3 and 5 must give 8.
        int64_t total = 0;
        for (size_t i = 0; i < w.meshes.size(); ++i)
        {
            // The file names a mesh instance by number and the reader turns that into a pointer.
            // It is checked before the next line follows it.
            ASSERT_TRUE(r.m_Meshes[i].pInstance);
            EXPECT_EQ(r.m_Meshes[i].pInstance->m_nId, w.meshes[i].instanceId);
            EXPECT_EQ(r.m_Meshes[i].nWeight, w.meshes[i].weight);
            EXPECT_EQ(r.m_Meshes[i].fScale, w.meshes[i].scale);
            EXPECT_EQ(r.m_Meshes[i].bRandomAxis, w.meshes[i].randomAxis);
            total += w.meshes[i].weight;
        }
        EXPECT_EQ(r.m_nTotalMeshWeight, total);
        EXPECT_EQ(r.m_bAlphaBlend, w.alphaBlend);
        EXPECT_EQ(r.m_nEmitOnceCount, w.emitOnceCount);
        EXPECT_EQ(r.m_fPivotX, w.pivotX);
        EXPECT_EQ(r.m_fPivotY, w.pivotY);
        // A layer may go without a shape, and must then hold a null pointer rather than some
        // default shape.
        if (w.hasShape)
            EXPECT_TRUE(r.m_pShape && r.m_pShape->m_nId == w.shapeId);
        else
            EXPECT_EQ(r.m_pShape, nullptr);
        ASSERT_EQ(r.m_SubEmitters.GetNumObjects(), int(w.subEmitters.size()));
        for (size_t i = 0; i < w.subEmitters.size(); ++i)
        {
            // Sub-emitters know the layer that owns them, again by its final address.
            EXPECT_EQ(r.m_SubEmitters[int(i)].m_pOwnerLayer, &r);
            expectEmitter(w.subEmitters[i], r.m_SubEmitters[int(i)]);
        }
    }
}

// Builds a file in which nearly each field has a value of its own, writes it, reads it back and
// compares the two trees. Values that differ between fields make a swap or a skipped field
// visible.
TEST_F(cEmberFileTest, EveryFieldComesBackAsWritten)
{
    sEmberFileDesc file;
    // The scene supplies mesh instance 4, which the layer's mesh entries refer to below.
    file.meshScene = embertest::sMeshScene().bytes();
    sEmberShapeDesc shape;
    // The layer refers to this number through shapeId, and the reader must resolve it to the
    // shape.
    shape.id = 21;
    shape.name = "streak";
    // The frames differ in image and in both size factors, so frames in the wrong order would be
    // noticed.
    shape.frames = {sEmberFrameDesc{drawEmberFrame("spark", 4), 48, 12}, sEmberFrameDesc{drawEmberFrame("dot", 2), 8, 9}};
    shape.loopCount = 3;
    shape.frameRate = 12.5f;
    shape.reverse = true;
    shape.pingPong = true;
    shape.randomStart = true;
    file.shapes.push_back(shape);

    sEmberEmitterDesc sub;
    // The bases 500, 600, 100 and 200 lie far enough apart that the values of one record cannot
    // pass for those of another.
    fillDistinct(sub, 500);
    sub.name = "trail";
    sub.trigger = 1;
    sub.layers.emplace_back();
    fillDistinct(sub.layers[0], 600);
    // Covers the case without a shape, while the outer layer covers the case with one.
    sub.layers[0].hasShape = false;
    sub.layers[0].name = "embers";

    sEmberEmitterDesc emitter;
    fillDistinct(emitter, 100);
    emitter.windX = 3.5f;
    emitter.windY = -2;
    emitter.name = "fireworks";
    emitter.color[0] = 0.1f, emitter.color[1] = 0.2f, emitter.color[2] = 0.3f, emitter.color[3] = 0.4f;
    emitter.uniform = true;
    emitter.pointsAcross = 5;
    emitter.pointsAlong = 7;
    emitter.inverted = true;
    emitter.bothDirections = false;
    emitter.shape = 4;
    emitter.flags = 3;
    emitter.duration = 42;
    sEmberLayerDesc layer;
    fillDistinct(layer, 200);
    layer.shapeId = 21;
    layer.name = "rockets";
    layer.additive = false;
    layer.rotationMode = 2;
    layer.rotationAngle = -45;
    layer.flipU = true;
    layer.flipV = true;
    // Five flags are set together here; the inner layer keeps its defaults.
    layer.flags = kEmberLayerEmitOnce | kEmberLayerImmortal | kEmberLayerRandomSpinSign | kEmberLayerRandomOrbitSign |
                  kEmberLayerSeparateHeight;
    layer.color.keys = {{0, 1, 0.5f, 0.25f, 1}, {0.5f, 0, 1, 0, 0.5f}, {1, 0.2f, 0.3f, 0.4f, 0}};
    layer.color.repeat = 3;
    layer.color.random = true;
    layer.follow = 0.75f;
    layer.reverseDrawOrder = true;
    // push_back copies, so the tree is built from the inside out. A change made to sub after this
    // line would not reach the file.
    layer.subEmitters.push_back(sub);
    layer.orientationType = 2;
    layer.orientation[0] = 0.5f, layer.orientation[1] = 1.5f, layer.orientation[2] = 2.5f;
    // Two entries share one instance but differ in weight, scale and axis, so these must be kept
    // for each entry and not for each instance.
    layer.meshes = {{4, 3, 0.5f, true}, {4, 5, 2, false}};
    layer.alphaBlend = false;
    layer.emitOnceCount = 17;
    layer.pivotX = 0.25f;
    layer.pivotY = -0.5f;
    emitter.layers.push_back(layer);
    file.emitters.push_back(emitter);

    std::unique_ptr<CEmberFile> read = load(file);
    ASSERT_TRUE(read) << m_error;
    ASSERT_EQ(read->GetNumShapes(), 1);
    const CEmberParticleShape& s = read->GetShape(0);
    EXPECT_EQ(s.m_nId, 21u);
    EXPECT_STREQ(s.m_Name.GetString(), "streak");
    ASSERT_EQ(s.GetNumFrames(), 2);
    // The reader keeps the frame's image as the encoded bytes of the file, so both length and
    // content can be compared with what was written.
    EXPECT_EQ(s.m_pFrameList[0].m_nFileBytes, int32_t(shape.frames[0].image.size()));
    EXPECT_EQ(std::memcmp(s.m_pFrameList[0].m_pFileBytes.get(), shape.frames[0].image.data(), shape.frames[0].image.size()), 0);
    EXPECT_EQ(s.m_pFrameList[1].m_fWidthFactor, 8);
    EXPECT_EQ(s.m_pFrameList[1].m_fHeightFactor, 9);
    EXPECT_EQ(s.m_nLoopCount, 3u);
    EXPECT_EQ(s.m_fFrameRate, 12.5f);
    EXPECT_TRUE(s.m_bReverse && s.m_bPingPong && s.m_bRandomStart);

    ASSERT_EQ(read->GetNumEmitters(), 1);
    // This one call covers the outer emitter, its layer, the sub-emitter and the inner layer.
    expectEmitter(emitter, read->GetPrototype(0));
    // Answers of the prototype interface.
    IEmberParticleEmitterPrototype* prototype = read->GetEmitter(0);
    EXPECT_TRUE(prototype->Is3D());
    EXPECT_TRUE(prototype->HasInfiniteParticles());
    EXPECT_EQ(prototype->GetDuration(), 42);
    // The sub-emitter's own flags were left at their default, so the answer checked next has to
    // come from the outer emitter.
    cEmitter& subRead = read->GetPrototype(0).m_Layers[0].m_SubEmitters[0];
    EXPECT_TRUE(subRead.Is3D()) << "a sub-emitter answers for the emitter above it";
    EXPECT_EQ(subRead.m_pOwnerEmitter, &read->GetPrototype(0));

    // The trailer and view values are read and the file is consumed to its end.
    EXPECT_EQ(read->GetScene().m_MeshInstances.GetNumObjects(), 1);
}

// Writes one description under several version numbers. The fields changed here have values that
// would show at once if an old file's reader took them as they stand.
TEST_F(cEmberFileTest, OldVersionsLoadWithTheirConversionsAndVersionsOutsideAreRefused)
{
    sEmberFileDesc file = embertest::smallEffect();
    // Under the oldest version the width comes back doubled, 3 as 6, and the height becomes a copy
    // of it: 6 at time 0 and 5 * 2 = 10 at time 10.
    file.emitters[0].key("ShapeWidth") = sEmberKeyList{{{0, 3}, {10, 5}}, false};
    // A marker value that may appear just with the newest version.
    file.emitters[0].key("ShapeHeight") = sEmberKeyList::constant(99);
    file.emitters[0].pointsAcross = 4;
    // Differs from pointsAcross on purpose: an old file must answer 4 for both.
    file.emitters[0].pointsAlong = 9;
    sEmberLayerDesc& layer = file.emitters[0].layers[0];
    layer.key("Size") = sEmberKeyList{{{0, 2}, {1, 4}}, true};
    layer.key("Height") = sEmberKeyList::constant(77);
    layer.key("VisibilityVar") = sEmberKeyList::constant(0.5f);
    file.shapes[0].randomStart = true;

    // The lowest version accepted, as the refusal of 0x23FFF further down shows.
    file.version = 0x24000;
    std::unique_ptr<CEmberFile> old = load(file);
    ASSERT_TRUE(old) << m_error;
    const cEmitter& emitter = old->GetPrototype(0);
    EXPECT_FLOAT_EQ(emitter.m_ShapeWidth.Evaluate(0), 6);
    EXPECT_FLOAT_EQ(emitter.m_ShapeHeight.Evaluate(0), 6);
    EXPECT_FLOAT_EQ(emitter.m_ShapeHeight.Evaluate(10), 10);
    EXPECT_EQ(emitter.m_nPointsAlong, 4);
    const cLayer& oldLayer = emitter.m_Layers[0];
    // An old layer takes its height from its size, so the two curves must agree between the keys
    // as well, and the smooth setting has to be copied along.
    EXPECT_FLOAT_EQ(oldLayer.m_Height.Evaluate(0.5f), oldLayer.m_Size.Evaluate(0.5f));
    EXPECT_TRUE(oldLayer.m_Height.IsSmooth());
    // The written 0.5 is replaced by a list with a single key of value zero. The list is not left
    // empty.
    EXPECT_EQ(oldLayer.m_VisibilityVar.GetNumKeys(), 1);
    EXPECT_EQ(oldLayer.m_VisibilityVar.Evaluate(0), 0);
    EXPECT_FALSE(old->GetShape(0).m_bRandomStart);
    ASSERT_EQ(old->GetShape(0).GetNumFrames(), 1);

    // The highest version accepted. The written values must now come through unconverted.
    file.version = 0x28000;
    std::unique_ptr<CEmberFile> newest = load(file);
    ASSERT_TRUE(newest) << m_error;
    EXPECT_FLOAT_EQ(newest->GetPrototype(0).m_ShapeHeight.Evaluate(0), 99);
    EXPECT_FLOAT_EQ(newest->GetPrototype(0).m_Layers[0].m_Height.Evaluate(0), 77);
    EXPECT_FLOAT_EQ(newest->GetPrototype(0).m_Layers[0].m_VisibilityVar.Evaluate(0), 0.5f);
    EXPECT_TRUE(newest->GetShape(0).m_bRandomStart);

    // One below the lowest version, and further down one above the highest, so both ends of the
    // range are tested at their exact limits.
    file.version = 0x23FFF;
    EXPECT_FALSE(load(file));
    EXPECT_EQ(m_error, "File was saved using old Ember editor. Please, update this .ember file.");
    file.version = 0x28001;
    EXPECT_FALSE(load(file));
    EXPECT_EQ(m_error,
              "File was saved using new Ember editor. Please, make sure your are using SDK from the same distribution.");
    std::vector<uint8_t> bytes = writeEmberFile(embertest::smallEffect());
    // The identifier at the start of the file is checked too; one wrong byte is enough to refuse
    // it.
    bytes[0] = 'X';
    EXPECT_FALSE(load(bytes));
    EXPECT_EQ(m_error, "Invalid .ember file ID");
}

// Every prefix of a file is refused with CEmberException, and nothing it read stays behind: no
// device object, no atlas use (the leak check of scripts/sanitize.sh covers the memory).
TEST_F(cEmberFileTest, EveryCutFileIsRefusedAndLeavesNothing)
{
    // The shape named ring takes its picture from this atlas, which gives the test a use count
    // that a failed load must bring back to zero.
    m_loader.AddAtlas("atlas.bin", 64, 64).AddFrames("ring", {{0, 0, 0.5f, 0.5f}});
    sEmberFileDesc file = embertest::smallEffect();
    // A mesh scene, an atlas shape, mesh entries and a second layer are added so that the cuts
    // fall inside many kinds of record.
    file.meshScene = embertest::sMeshScene().bytes();
    sEmberShapeDesc atlas;
    atlas.id = 8;
    atlas.name = "ring";
    atlas.atlas = "atlas.bin";
    file.shapes.push_back(atlas);
    file.emitters[0].layers[0].meshes = {{4, 1, 1, false}};
    // Passing an element of the same vector is allowed: push_back copies it correctly even if the
    // storage has to grow.
    file.emitters[0].layers.push_back(file.emitters[0].layers[0]);
    file.emitters[0].layers[1].shapeId = 8;
    const std::vector<uint8_t> bytes = writeEmberFile(file);
    // The complete file must load, or the refusals below would prove nothing. The result is
    // released at once, so the use count is already back to zero on the next line.
    ASSERT_TRUE(load(bytes)) << m_error;
    EXPECT_EQ(m_loader.FindAtlas("atlas.bin")->m_nUses, 0);
    // The library's vertex buffer and the atlas's texture.
    const int before = m_device.m_nLiveObjects;

    // Runs from the empty file up to one that lacks just its last byte.
    for (size_t size = 0; size < bytes.size(); ++size)
    {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        // ASSERT stops at the first cut that goes wrong. Going on would bury that size under
        // failures that follow from it.
        ASSERT_FALSE(load(cut)) << "cut at " << size;
        ASSERT_FALSE(m_error.empty());
        // Checked after each cut, so something left behind is tied to the exact size that caused
        // it.
        ASSERT_EQ(m_device.m_nLiveObjects, before) << "cut at " << size;
        ASSERT_EQ(m_loader.FindAtlas("atlas.bin")->m_nUses, 0) << "cut at " << size;
    }
}

// Each case spoils one thing in an otherwise good file and expects a reason that names it. A load
// refused for some other cause would not match.
TEST_F(cEmberFileTest, DamagedRecordsAreRefusedWithTheirReason)
{
    // The damage is done to the description before it is written, so the file stays well formed
    // apart from the one fault.
    struct sCase
    {
        const char* name;
        std::function<void(sEmberFileDesc&)> damage;
        const char* reason;
    };
    // Turns a change to the mesh scene into a change to the file. The change is captured by value
    // because the returned function is called after this one has ended.
    auto scene = [](std::function<void(embertest::sMeshScene&)> change) {
        return [change](sEmberFileDesc& file) {
            embertest::sMeshScene mesh;
            change(mesh);
            file.meshScene = mesh.bytes();
        };
    };
    // Wraps an emitter in depth - 1 outer ones, so nest(17) gives 17 levels counting the
    // innermost.
    auto nest = [](int depth) {
        return [depth](sEmberFileDesc& file) {
            sEmberEmitterDesc inner;
            inner.name = "deepest";
            for (int i = 1; i < depth; ++i)
            {
                sEmberEmitterDesc outer;
                outer.layers.emplace_back();
                outer.layers[0].hasShape = false;
                outer.layers[0].subEmitters.push_back(inner);
                inner = outer;
            }
            file.emitters.push_back(inner);
        };
    };
    // The numbers sit at the limits where there is one: with 4 vertices the valid indices are 0 to
    // 3, so 4 is the first bad one, and 129 channels are one more than the 128 that the object
    // writer puts out.
    const sCase cases[] = {
        {"map names a missing bitmap", scene([](auto& m) { m.mapBitmapId = 9; }), "missing bitmap 9"},
        {"object names a missing material", scene([](auto& m) { m.materialId = 5; }), "missing material 5"},
        {"instance names a missing object", scene([](auto& m) { m.instanceObjectId = 6; }), "missing object 6"},
        {"object of another kind", scene([](auto& m) { m.objectKind = 2; }), "an object of kind 2"},
        {"129 map channels", scene([](auto& m) { m.handChannels = 129; }), "129 map channels"},
        {"no map channel 0", scene([](auto& m) { m.handChannels = 0; }), "map channel 0"},
        {"face past the vertices", scene([](auto& m) { m.faces[1][2] = 4; }), "faces index 4 past 4 vertices"},
        {"texture face past the texture vertices", scene([](auto& m) { m.tfaces[0][0] = 7; }),
         "texture faces index 7"},
        {"mesh entry names a missing instance",
         [](sEmberFileDesc& f) { f.emitters[0].layers[0].meshes = {{12, 1, 1, false}}; }, "missing mesh instance 12"},
        {"empty key list", [](sEmberFileDesc& f) { f.emitters[0].layers[0].key("Orbit").keys.clear(); },
         "a key list without keys"},
        {"empty emitter key list", [](sEmberFileDesc& f) { f.emitters[0].key("Zoom").keys.clear(); },
         "a key list without keys"},
        {"sub-emitters 17 deep", nest(17), "sub-emitters nest deeper than 16"},
        {"more keys than bytes",
         [](sEmberFileDesc& f) { f.emitters[0].layers[0].key("Life").keys.resize(200); }, "keys do not fit"},
    };
    for (const sCase& c : cases)
    {
        // A fresh file for each case keeps one damage from hiding another.
        sEmberFileDesc file = embertest::smallEffect();
        c.damage(file);
        const std::vector<uint8_t> bytes = writeEmberFile(file);
        // The record that is damaged: a key list cut short of its keys is the last case.
        std::vector<uint8_t> used = bytes;
        // The writer puts out all 200 keys, so at first the count is true. Taking 180 * 28 = 5040
        // bytes off the end leaves a count that the remaining bytes cannot satisfy.
        if (std::string(c.name) == "more keys than bytes")
            used.resize(used.size() - 180 * 28);
        EXPECT_FALSE(load(used)) << c.name;
        // The message must hold both the general text and the particular reason, and the two are
        // searched for separately.
        EXPECT_NE(m_error.find("Invalid or corrupted .ember file"), std::string::npos) << c.name << ": " << m_error;
        EXPECT_NE(m_error.find(c.reason), std::string::npos) << c.name << ": " << m_error;
        // A refused load must also have released whatever it had already made on the device.
        EXPECT_EQ(liveDeviceObjects(), 0) << c.name;
    }

    // Sixteen levels are within bounds.
    sEmberFileDesc file = embertest::smallEffect();
    // One level fewer than the refused case, which fixes the limit from both sides.
    nest(16)(file);
    EXPECT_TRUE(load(file)) << m_error;

    // Counts far beyond the file are refused before anything is allocated for them.
    std::vector<uint8_t> huge = writeEmberFile(embertest::smallEffect());
    // This is 4294967280, or -16 if it were taken as a signed number, so the check on the count
    // must not be done in signed 32 bits.
    const uint32_t many = 0xFFFFFFF0u;
    std::memcpy(huge.data() + 8 + 16, &many, 4); // the shape count, after the empty scene
    EXPECT_FALSE(load(huge));
    EXPECT_NE(m_error.find("shapes do not fit"), std::string::npos) << m_error;
}

// Follows one mesh from the file into the scene's links and then into the bytes of its vertex
// buffer, and ends with a device that refuses that buffer.
TEST_F(cEmberFileTest, MeshInstancesGetVertexBuffersFilledFromTheirFaces)
{
    sEmberFileDesc file = embertest::smallEffect();
    file.meshScene = embertest::sMeshScene().bytes();
    std::unique_ptr<CEmberFile> read = load(file);
    ASSERT_TRUE(read) << m_error;
    CEmberAse& scene = read->GetScene();
    ASSERT_EQ(scene.m_Objects.GetNumObjects(), 1);
    // The cast is unchecked and relies on the kit's scene holding a geometry object; a file with
    // another kind of object is refused on loading.
    auto* object = static_cast<CEmberAse::CGeomObject*>(scene.m_Objects[0].get());
    EXPECT_STREQ(object->m_Name.GetString(), "quad");
    ASSERT_TRUE(object->m_pMaterial);
    EXPECT_EQ(object->m_pMaterial->m_Values[12], 12u);
    ASSERT_TRUE(object->m_pMaterial->m_pMaps[0]);
    // The bitmap number in the file has become a pointer to the scene's own entry, not to a copy.
    EXPECT_EQ(object->m_pMaterial->m_pMaps[0]->m_pBitmap, &scene.m_Bitmaps[0]);
    EXPECT_FALSE(object->m_pMaterial->m_pMaps[1]);
    // The object writer always writes 128 channels.
    EXPECT_EQ(object->m_Mesh.m_Channels.size(), 128u);
    EXPECT_EQ(scene.m_MeshInstances[0].m_Scale[2], 3);

    // The recording device's buffer keeps what was written to it, which is what lets the test look
    // at the vertices.
    auto* buffer = dynamic_cast<EmberGraphics::CRecordingVertexBuffer*>(object->m_Mesh.m_pVertexBuffer.get());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->m_nFormat, 0x10009u);
    // Two faces with three corners each give six vertices of 24 bytes. Corners are not shared
    // between faces.
    ASSERT_EQ(buffer->m_Data.size(), 6u * 24u);
    // Second face, third corner: vertex 3 at (0, 1, 0), white, texture vertex 3 at (0, 1).
    float corner[6];
    // The sixth vertex starts at byte 120. Its 24 bytes are three floats of position, four bytes
    // of colour and two floats of texture coordinates.
    std::memcpy(corner, buffer->m_Data.data() + 5 * 24, 24);
    uint32_t colour;
    // The colour is a packed integer lying in a float's place, so its bits are copied out; a
    // conversion would change the value.
    std::memcpy(&colour, &corner[3], 4);
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[1], 1);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(corner[4], 0);
    EXPECT_EQ(corner[5], 1);

    // The mesh bitmaps become device bitmaps with the textures.
    read->CreateTextures();
    // Until CreateTextures runs, the scene's bitmaps need not have a device bitmap, so this is
    // checked after the call and not after loading.
    ASSERT_TRUE(scene.m_Bitmaps[0].m_Image.pBitmap);
    EXPECT_EQ(scene.m_Bitmaps[0].m_Image.pBitmap->m_nWidth, 2);

    // A failing device stops the load with its result.
    m_device.m_nVertexBufferResult = -5;
    // The device's failure must come through as a graphics exception and not be reported as a
    // damaged file. The loaded file from above stays alive meanwhile, as the setting affects new
    // buffers.
    EXPECT_THROW(
        {
            CMemoryEmberFileIO io(writeEmberFile(file));
            delete m_library->LoadEmberFile(&io);
        },
        CEmberGraphicsException);
}

// Emitters may share a name, so the order in the file decides which one a search finds.
TEST_F(cEmberFileTest, FindEmitterIsCaseSensitiveAndTakesTheFirst)
{
    sEmberFileDesc file = embertest::smallEffect();
    file.emitters.push_back(file.emitters[0]);
    // Sets the second emitter called burst apart from the first by more than its position.
    file.emitters[1].duration = 7;
    file.emitters.push_back(file.emitters[0]);
    file.emitters[2].name = "";
    std::unique_ptr<CEmberFile> read = load(file);
    ASSERT_TRUE(read) << m_error;
    // Two emitters match, and the one with the lower index is returned. The second stays reachable
    // by its index.
    EXPECT_EQ(read->FindEmitter("burst"), read->GetEmitter(0));
    EXPECT_EQ(read->FindEmitter("Burst"), nullptr);
    EXPECT_EQ(read->FindEmitter(""), nullptr);
    EXPECT_EQ(read->GetEmitter(2)->GetName(), nullptr);
    EXPECT_STREQ(read->GetEmitter(1)->GetName(), "burst");
    try
    {
        // Where FindEmitter answers an unknown name with null, CreateEmitter throws and puts the
        // name in the message.
        read->CreateEmitter("missing");
        ADD_FAILURE() << "no exception";
    }
    catch (const CEmberException& e)
    {
        EXPECT_STREQ(e.GetMessage(), "Unable to find Ember emitter 'missing'");
    }
    // Running operations are not a prototype's: reported, and nothing happens.
    embertest::cAssertionCapture capture;
    // Move and GetNumParticles each leave one report, which accounts for the two entries expected
    // below. The count still answers zero.
    read->GetEmitter(0)->Move(0, 0.1f);
    EXPECT_EQ(read->GetEmitter(0)->GetNumParticles(), 0);
    EXPECT_EQ(capture.reports(), (std::vector<std::string>{"false", "false"}));
}
