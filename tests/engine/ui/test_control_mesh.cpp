// Controls drawn as meshes: the render record's world matrix checked against hand-computed
// ones, its material, colour and animation time; the blend weight of the outgoing pose over
// the frames after a change of animation; and the pixel-mask overlap test.
#include "uitestkit.h"

#include "formats/formatkit.h"
#include "resource/animation.h"
#include "resource/mesh.h"

#include <gtest/gtest.h>

#include <memory>

using namespace uitest;
using namespace formattest;

namespace
{
    class ControlMeshTest : public UiTest
    {
    protected:
        // A skinned square of as many bones as given (each the identity).
        iMesh* mesh(size_t bones)
        {
            const std::string bytes = meshFile(4380, 4, skinnedSquare(0, 0, 1, 1), {0, 1, 2, 1, 3, 2}, std::vector<cMatrix4>(bones));
            m_resources.emplace_back(createMesh("square.mesh", bytesOf(bytes), bytes.size()));
            return static_cast<iMesh*>(m_resources.back().get());
        }

        // An animation of that length with as many still tracks as given.
        cAnimation* animation(float length, size_t tracks)
        {
            std::vector<sTrackRecord> records(tracks, sTrackRecord{-1, {{cMatrix4(), 0.0f}}});
            const std::string bytes = animationFile(length, records);
            m_resources.push_back(std::make_unique<cAnimation>("still.anim", bytesOf(bytes), bytes.size()));
            return static_cast<cAnimation*>(m_resources.back().get());
        }

        // Destroyed after TearDown has deleted the controls that hold them.
        std::vector<std::unique_ptr<iResource>> m_resources;
    };

    void expectPoint(const cMatrix4& world, const cVector3& point, const cVector3& expected)
    {
        cVector3 out;
        world.transformPoint(out, point);
        EXPECT_NEAR(out.x, expected.x, 1e-4f);
        EXPECT_NEAR(out.y, expected.y, 1e-4f);
        EXPECT_NEAR(out.z, expected.z, 1e-4f);
    }

    TEST_F(ControlMeshTest, TheWorldMatrixFlipsYAndZThenScalesTurnsAndMoves)
    {
        cProbeControl* plain = control("plain");
        plain->setMesh(mesh(1));
        plain->setPosition(cVector2(10.0f, 20.0f));
        plain->setDeep(5.0f);
        expectPoint(plain->getMeshRecord().m_world, cVector3(1, 1, 1), cVector3(11, 19, 4));

        // Scale (2, 3, 4), yaw 90 and pitch 90 degrees, by hand: B x S = diag(2, -3, -4);
        // the yaw sends rows (x, y, z) to (-z, y, x), the pitch (x, y, z) to (x, z, -y).
        cProbeControl* turned = control("turned");
        turned->load(element("<c Visible='1' position='10,20' deep='5' scale='2,3,4' yaw='90' pitch='90'/>").get());
        turned->setMesh(plain->getMesh());
        const cMatrix4 expected(0, 2, 0, 0,
                                0, 0, 3, 0,
                                4, 0, 0, 0,
                                10, 20, 5, 1);
        const cMatrix4& world = turned->getMeshRecord().m_world;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(world.m[r][c], expected.m[r][c], 1e-5f) << r << "," << c;
        expectPoint(world, cVector3(1, 2, 3), cVector3(22, 22, 11));
    }

    TEST_F(ControlMeshTest, MaterialColourAndAnimationTimeComeFromTheControl)
    {
        cProbeView* top = view("top");
        top->showNow();
        top->fadeOut();
        stepViews(0.5f / 3.3f); // the top-level alpha is now 0.5
        cProbeControl* made = control("made", top);
        made->load(element("<c Visible='1' color='0xFF336699' alpha='0.5' AmbientColor='0x80FFFFFF' Power='7' LightingEnable='1' "
                           "LightTable='2' anim_length='2' RenderType='0x20'/>").get());
        made->setMesh(mesh(1));
        made->setAnimation(animation(3.0f, 1));
        made->setAnimTime(0.5f);

        const sControlMeshRecord& record = made->getMeshRecord();

        EXPECT_EQ(record.m_mesh, static_cast<iDrawMesh*>(made->getMesh()));
        EXPECT_FLOAT_EQ(record.m_animTime, 0.75f); // 3 x 0.5 / 2
        EXPECT_EQ(record.m_color, 0x40336699u);    // 0.5 x 0.5
        EXPECT_NEAR(record.m_material.diffuse.a, 0.25f, 1e-5f);
        EXPECT_NEAR(record.m_material.ambient.a, 128.0f / 255.0f * 0.5f, 1e-5f);
        EXPECT_NEAR(record.m_material.specular.a, 0.5f, 1e-5f);
        EXPECT_FLOAT_EQ(record.m_material.power, 7.0f);
        EXPECT_TRUE(record.m_lighting);
        EXPECT_EQ(record.m_lightTable, 2);
    }

    TEST_F(ControlMeshTest, AControlWithoutAMeshNeverTouchesItsRecord)
    {
        cProbeControl* made = control("made");
        made->setPosition(cVector2(3.0f, 4.0f));
        made->setAnimation(animation(1.0f, 1));
        made->getQuad();
        const sControlMeshRecord& record = made->getMeshRecord();
        EXPECT_EQ(record.m_mesh, nullptr);
        EXPECT_EQ(record.m_animation, nullptr);
        EXPECT_EQ(record.m_world, cMatrix4());
        EXPECT_FLOAT_EQ(made->getQuad().m_vertices[3].m_x, 3.5f);
    }

    TEST_F(ControlMeshTest, TheRecordFollowsAMeshOrAnimationChange)
    {
        cProbeControl* made = control("made");
        made->setMesh(mesh(1));
        made->getMeshRecord();
        cAnimation* next = animation(1.0f, 1);
        made->setAnimation(next);
        iMesh* other = mesh(1);
        made->setMesh(other);
        const sControlMeshRecord& record = made->getMeshRecord();
        EXPECT_EQ(record.m_mesh, static_cast<iDrawMesh*>(other));
        EXPECT_EQ(record.m_animation, static_cast<iDrawAnimation*>(next));
    }

    // The visible, enabled, blending control with a mesh of one bone and an animation of one
    // track, its record filled once.
    class ControlBlendTest : public ControlMeshTest
    {
    protected:
        cProbeControl* blending(size_t outgoingTracks)
        {
            cProbeControl* made = control("blend");
            made->setAniblend(true);
            made->setMesh(mesh(1));
            made->setAnimation(animation(1.0f, outgoingTracks));
            made->showNow();
            made->enable();
            made->getMeshRecord();
            return made;
        }
    };

    TEST_F(ControlBlendTest, TheOutgoingPoseFadesOutOverTheBlendTime)
    {
        cProbeControl* made = blending(1);
        made->setAnimation(animation(1.0f, 1));
        EXPECT_FLOAT_EQ(made->getMeshRecord().m_poseWeight, 1.0f);
        EXPECT_EQ(made->getMeshRecord().m_pose2.size(), 1u);
        EXPECT_FLOAT_EQ(made->getBlendTimeLeft(), 0.15f);

        // Render passes of 0.025 s: the weight falls linearly and stays at 0.
        const float expected[] = {5.0f / 6.0f, 4.0f / 6.0f, 0.5f, 2.0f / 6.0f, 1.0f / 6.0f, 0.0f, 0.0f, 0.0f};
        for (size_t i = 0; i < std::size(expected); ++i)
        {
            stepViews(0.025f);
            EXPECT_NEAR(made->getMeshRecord().m_poseWeight, expected[i], 1e-5f) << "after " << (i + 1) * 0.025f << " s";
        }
        EXPECT_EQ(countEvents("render:blend"), static_cast<int>(std::size(expected)));
    }

    struct sNoBlendCase
    {
        const char* name;
        size_t outgoingTracks;
        bool hidden;
        bool aniblend;
        size_t poseSize;
    };

    class ControlNoBlendTest : public ControlBlendTest, public ::testing::WithParamInterface<sNoBlendCase>
    {
    };

    TEST_P(ControlNoBlendTest, NoBlendStarts)
    {
        const sNoBlendCase& c = GetParam();
        cProbeControl* made = blending(c.outgoingTracks);
        if (c.hidden)
            made->hideNow();
        made->setAniblend(c.aniblend);

        made->setAnimation(animation(1.0f, 1));

        EXPECT_FLOAT_EQ(made->getMeshRecord().m_poseWeight, 0.0f);
        EXPECT_FLOAT_EQ(made->getBlendTimeLeft(), 0.0f);
        EXPECT_EQ(made->getMeshRecord().m_pose2.size(), c.poseSize);
    }

    INSTANTIATE_TEST_SUITE_P(Cases, ControlNoBlendTest,
                             ::testing::Values(
                                 // Another skeleton: the pose is kept all the same.
                                 sNoBlendCase{"OtherSkeleton", 2, false, true, 2}, sNoBlendCase{"Hidden", 1, true, true, 0},
                                 sNoBlendCase{"BlendingOff", 1, false, false, 0}),
                             [](const auto& info) { return std::string(info.param.name); });

    TEST_F(ControlBlendTest, AnotherMeshStopsTheBlendAtOnce)
    {
        cProbeControl* made = blending(1);
        made->setAnimation(animation(1.0f, 1));
        stepViews(0.025f);
        made->setMesh(made->getMesh()); // the same mesh changes nothing
        EXPECT_GT(made->getMeshRecord().m_poseWeight, 0.0f);

        made->setMesh(mesh(1));
        EXPECT_FLOAT_EQ(made->getMeshRecord().m_poseWeight, 0.0f);
        EXPECT_FLOAT_EQ(made->getBlendTimeLeft(), 0.0f);
        stepViews(0.025f);
        EXPECT_FLOAT_EQ(made->getMeshRecord().m_poseWeight, 0.0f);
    }

    // --- overlap of pixel masks ---

    // A mask of rows of width pixels, each pixel set when the predicate says so.
    template <class F>
    std::vector<sMaskRow> maskOf(int width, int height, F set)
    {
        std::vector<sMaskRow> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
        {
            rows[static_cast<size_t>(y)].m_width = width;
            rows[static_cast<size_t>(y)].m_bits.assign(static_cast<size_t>((width + 31) / 32), 0u);
            for (int x = 0; x < width; ++x)
                if (set(x, y))
                    rows[static_cast<size_t>(y)].m_bits[static_cast<size_t>(x / 32)] |= 1u << (x % 32);
        }
        return rows;
    }

    TEST_F(ControlMeshTest, OverlapNeedsTheBoxesAndAPixelSetInBothMasks)
    {
        // Two 40 x 40 boxes sharing the region x 20..40, y 0..40.
        cProbeControl* a = control("a");
        cProbeControl* b = control("b");
        a->setSize(cVector2(40.0f, 40.0f));
        b->setSize(cVector2(40.0f, 40.0f));
        a->setPosition(cVector2(20.0f, 20.0f));
        b->setPosition(cVector2(40.0f, 20.0f));
        const auto leftHalf = maskOf(40, 40, [](int x, int) { return x < 20; });
        const auto rightHalf = maskOf(40, 40, [](int x, int) { return x >= 20; });
        const auto leftQuarter = maskOf(40, 40, [](int x, int) { return x < 10; });
        const auto rightQuarter = maskOf(40, 40, [](int x, int) { return x >= 30; });
        const auto empty = maskOf(40, 40, [](int, int) { return false; });
        const std::vector<sMaskRow> noRows;

        EXPECT_TRUE(controlsOverlap(*a, *b, &rightHalf, &leftHalf));
        EXPECT_FALSE(controlsOverlap(*a, *b, &leftQuarter, &leftHalf)); // a's pixels lie outside b
        EXPECT_FALSE(controlsOverlap(*a, *b, &rightHalf, &rightQuarter)); // b's pixels lie outside a
        // A missing mask counts as all set.
        EXPECT_TRUE(controlsOverlap(*a, *b, &rightHalf, nullptr));
        EXPECT_FALSE(controlsOverlap(*a, *b, &empty, nullptr));
        EXPECT_TRUE(controlsOverlap(*a, *b, &noRows, &leftHalf));
        EXPECT_TRUE(controlsOverlap(*a, *b, nullptr, nullptr));

        b->setPosition(cVector2(100.0f, 20.0f)); // disjoint boxes
        EXPECT_FALSE(controlsOverlap(*a, *b, nullptr, &leftHalf));
        EXPECT_TRUE(controlsOverlap(*a, *b, nullptr, nullptr)); // both missing: no test at all

        // Rows shorter than their width read as set past their words, never beyond them.
        b->setPosition(cVector2(40.0f, 20.0f));
        std::vector<sMaskRow> shortRows = empty;
        for (sMaskRow& row : shortRows)
            row.m_bits.resize(0);
        EXPECT_TRUE(controlsOverlap(*a, *b, &shortRows, &shortRows));
    }

    TEST_F(ControlMeshTest, OverlapEndsForBoxesPastTheFloatsUnitSteps)
    {
        // Past 2^24 a float stepped by one stops moving: the same pair moved there gives the same
        // answers, and boxes far wider than any mask are still looked over, to the end.
        cProbeControl* a = control("a");
        cProbeControl* b = control("b");
        const auto leftHalf = maskOf(40, 40, [](int x, int) { return x < 20; });
        const auto rightHalf = maskOf(40, 40, [](int x, int) { return x >= 20; });
        const auto leftQuarter = maskOf(40, 40, [](int x, int) { return x < 10; });
        const auto rightQuarter = maskOf(40, 40, [](int x, int) { return x >= 30; });
        const auto empty = maskOf(40, 40, [](int, int) { return false; });
        struct sCase
        {
            float offset;
            float size;
            const std::vector<sMaskRow>* maskA;
            const std::vector<sMaskRow>* maskB;
            bool overlap;
        };
        const float far = 33554432.0f; // 2^25
        for (const sCase& c : {sCase{far, 40.0f, &rightHalf, &leftHalf, true}, sCase{far, 40.0f, &leftQuarter, &leftHalf, false},
                               sCase{far, 40.0f, &rightHalf, &rightQuarter, false}, sCase{0.0f, 1.0e30f, &rightHalf, &leftHalf, true},
                               sCase{0.0f, 1.0e30f, &empty, nullptr, false}, sCase{far, 1.0e9f, &rightHalf, &rightQuarter, false}})
        {
            // a's box at offset .. offset + size, b's half a box to its right.
            a->setSize(cVector2(c.size, c.size));
            b->setSize(cVector2(c.size, c.size));
            a->setPosition(cVector2(c.offset + c.size / 2.0f, c.size / 2.0f));
            b->setPosition(cVector2(c.offset + c.size, c.size / 2.0f));
            EXPECT_EQ(controlsOverlap(*a, *b, c.maskA, c.maskB), c.overlap) << c.offset << " " << c.size;
        }
    }
}
