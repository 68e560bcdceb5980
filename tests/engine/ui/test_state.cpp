// States loaded from a control's element over a real data folder and resource manager (no
// graphics device, so textures stay empty): frame grids, animation description files, atlas
// sub-textures, meshes and animations with their use counts, and copies of states.
#include "uitestkit.h"

#include "formats/formatkit.h"
#include "graphics/graphicsfixture.h"
#include "resource/animation.h"
#include "resource/mesh.h"
#include "resource/texture.h"

#include <gtest/gtest.h>

using namespace uitest;

namespace
{
    // Loads states and controls from attribute strings and checks the frames, textures, meshes and
    // animations they end up with. The fixture writes small description, atlas and model files,
    // then starts the configuration, and the tests refer to those files by relative path. Use
    // counts read before and after loading, copying and assigning show whether a state gives back
    // the resources it took. This description has three 32 x 16 frames side by side, each with its
    // own offset, so a mixed-up order shows in the numbers.
    const char* const kWalk = "<anim frame_size='32,16' texture='pics/walk.png' count='3'>"
                              "<frame frame_offset='1,2' rect='0,0,32,16'/>"
                              "<frame frame_offset='3,4' rect='32,0,64,16'/>"
                              "<frame frame_offset='5,6' rect='64,0,96,16'/>"
                              "</anim>";

    class StateTest : public tUiFixture<graphicstest::GraphicsTest>
    {
    protected:
        // The base fixture is set up first, then the files are written, and startConfig() runs
        // last, so the atlas list and its map already exist by then.
        void SetUp() override
        {
            tUiFixture::SetUp();
            writeData("anims/walk.xml", kWalk);
            std::string miscounted = kWalk;
            // The 9 is the length of count='3'. The copy announces five frames but still holds
            // three frame elements.
            miscounted.replace(miscounted.find("count='3'"), 9, "count='5'");
            writeData("anims/miscounted.xml", miscounted);
            writeData("atlases.xml", "<Atlases><Atlas><Path>pics/page.png</Path><Map>pics/page.xml</Map></Atlas></Atlases>");
            writeData("pics/page.xml", "<Map><Sub><Name>ui/button</Name><Pos>4,8</Pos><Size>16,32</Size></Sub></Map>");
            writeData("models/square.mesh", formattest::meshFile(4380, 4, formattest::skinnedSquare(0, 0, 1, 1), {0, 1, 2}, {cMatrix4()}));
            writeData("models/still.anim", formattest::animationFile(1.0f, {{-1, {{cMatrix4(), 0.0f}}}}));
            writeData("models/damaged.mesh", "zvek");
            startConfig();
        }

        // The parsed element lives only until the end of this statement, so load() has to take
        // what it needs from it before returning. Attribute values are in single quotes, which
        // keeps the C++ strings free of escapes.
        static void load(cState& state, const std::string& attributes) { state.load(element("<c " + attributes + "/>").get()); }

        // A null resource gives -1, which keeps it apart from a count of zero. The cast requires
        // that the resource passed in really is a cResource.
        static int uses(iResource* resource) { return resource ? static_cast<cResource*>(resource)->getUseCount() : -1; }
    };

    // One element's attributes and the values expected after loading them; attributes left out of
    // the string test the defaults.
    struct sGridCase
    {
        const char* attributes;
        unsigned frames, columns, rows;
        bool loop, playing;
        float length;
    };

    class StateGridTest : public StateTest, public ::testing::WithParamInterface<sGridCase>
    {
    };

    TEST_P(StateGridTest, TheFrameGridComesFromTheElement)
    {
        const sGridCase& c = GetParam();
        cState state;
        load(state, c.attributes);
        EXPECT_EQ(state.getFrameCount(), c.frames);
        EXPECT_EQ(state.getColumns(), c.columns);
        EXPECT_EQ(state.getRows(), c.rows);
        EXPECT_EQ(state.isLooping(), c.loop);
        EXPECT_EQ(state.isPlaying(), c.playing);
        EXPECT_FLOAT_EQ(state.getAnimLength(), c.length);
        // The grid attributes alone describe no separate frames; that list is filled from an
        // animation description.
        EXPECT_TRUE(state.getFrames().empty());
    }

    // In the first case 3 x 3 cells cap the requested 10 frames at 9. In the second, three columns
    // without a frame count still give one frame, so the grid limits the count but does not raise
    // it.
    INSTANTIATE_TEST_SUITE_P(
        Elements, StateGridTest,
        ::testing::Values(
            // More frames than cells: as many as the grid holds.
            sGridCase{"frames_count='10' anim_columns='3' anim_rows='3'", 9, 3, 3, true, false, 1.0f},
            sGridCase{"anim_columns='3'", 1, 3, 1, true, false, 1.0f},
            // Numbers only: the word leaves the loop on.
            sGridCase{"anim_loop='false'", 1, 1, 1, true, false, 1.0f},
            sGridCase{"anim_loop='0' PlayAnimation='1' anim_length='2.5'", 1, 1, 1, false, true, 2.5f},
            // Zero cells or frames would divide by zero later: each counts as 1.
            sGridCase{"frames_count='0' anim_columns='0' anim_rows='0'", 1, 1, 1, true, false, 1.0f}));

    TEST_F(StateTest, AnAnimationDescriptionGivesItsFramesInChildOrder)
    {
        cState state;
        // The description wins over the attributes beside it: 3 frames instead of 7, one column
        // instead of 4, and its own texture instead of the Picture.
        load(state, "AnimXML='anims/walk.xml' frames_count='7' anim_columns='4' Picture='pics/other.png'");

        EXPECT_EQ(state.getFrameCount(), 3u);
        EXPECT_EQ(state.getColumns(), 1u);
        EXPECT_EQ(state.getRows(), 1u);
        EXPECT_FLOAT_EQ(state.getFrameSize().x, 32.0f);
        EXPECT_FLOAT_EQ(state.getFrameSize().y, 16.0f);
        ASSERT_EQ(state.getFrames().size(), 3u);
        for (size_t i = 0; i < 3; ++i)
        {
            // For i = 0, 1, 2 the x offsets are 1, 3, 5 and the left edges 0, 32, 64, so swapped
            // frames would fail here.
            EXPECT_FLOAT_EQ(state.getFrames()[i].offset.x, 1.0f + 2.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(state.getFrames()[i].rect.left, 32.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(state.getFrames()[i].rect.right, 32.0f * static_cast<float>(i + 1));
        }
        EXPECT_EQ(state.getTextureName(), "pics/walk.png");
    }

    TEST_F(StateTest, AMiscountedDescriptionUsesTheFramesItHas)
    {
        cProbeControl* made = control("walker");
        made->load(element("<c Visible='1' AnimXML='anims/miscounted.xml' size='32,16'/>").get());
        // The count follows the three frame elements, not the announced five, so a valid frame
        // index stays below the size of the list.
        EXPECT_EQ(made->getFrameCount(), 3u);
        EXPECT_EQ(made->getFrames().size(), 3u);

        // At exactly the full length the time still maps to the last frame, index 2, and not to
        // index 3, which would lie past the list.
        made->setAnimTime(made->getAnimLength());
        EXPECT_EQ(made->getFrame(), 2);
        // A frame index past the described frames is held on the last one.
        sControlQuad past, last;
        made->buildQuad(past, 7, 1.0f);
        made->buildQuad(last, 2, 1.0f);
        EXPECT_FLOAT_EQ(past.m_uLeft, last.m_uLeft);
        EXPECT_FLOAT_EQ(past.m_vertices[0].m_x, last.m_vertices[0].m_x);
        // Frame 2: offset (5, 6), 32 x 16 at scale 1.
        EXPECT_FLOAT_EQ(last.m_vertices[0].m_x, -5.0f - 16.0f);
        // The offset is subtracted from the corner: half the height of 16 is 8, less 6 gives 2.
        // The x check above works alike, -16 - 5 = -21.
        EXPECT_FLOAT_EQ(last.m_vertices[3].m_y, 8.0f - 6.0f);
    }

    TEST_F(StateTest, ASubTextureNameHoldsItsAtlasPageAndRecord)
    {
        cState state;
        // The name is not a file: the atlas list leads to the page's map, whose entry supplies
        // position 4,8 and size 16,32. The state then reports the page as its texture.
        load(state, "Picture='ui/button'");

        ASSERT_NE(state.getTexture(), nullptr);
        EXPECT_TRUE(state.getTexture()->isAtlas());
        EXPECT_EQ(state.getTextureName(), "pics/page.png");
        EXPECT_EQ(state.getSubTexture().atlasIndex, 0);
        EXPECT_FLOAT_EQ(state.getSubTexture().pos.x, 4.0f);
        EXPECT_FLOAT_EQ(state.getSubTexture().pos.y, 8.0f);
        EXPECT_FLOAT_EQ(state.getSubTexture().size.y, 32.0f);

        // The page named by its own file has no record: it shows whole.
        cState page;
        load(page, "Picture='pics/page.png'");
        // Both states get the same texture object, so what sets the sub-texture apart is the
        // record kept in the state, with index -1 meaning none.
        EXPECT_EQ(page.getTexture(), state.getTexture());
        EXPECT_EQ(page.getSubTexture().atlasIndex, -1);
    }

    TEST_F(StateTest, LoadingTwiceHoldsOneUseOfEachResource)
    {
        const std::string attributes = "Picture='pics/a.png' Mesh='models/square.mesh' Animation='models/still.anim'";
        cState state;
        load(state, attributes);
        ASSERT_NE(state.getTexture(), nullptr);
        ASSERT_NE(state.getMesh(), nullptr);
        ASSERT_NE(state.getAnimation(), nullptr);
        // The counts serve as baselines, so the checks below do not depend on how many uses are
        // held outside the state.
        const int texture = uses(state.getTexture());
        const int mesh = uses(state.getMesh());
        const int animation = uses(state.getAnimation());

        // A reload has to release as many uses as it takes; otherwise the counts would grow with
        // each load.
        load(state, attributes);
        EXPECT_EQ(uses(state.getTexture()), texture);
        EXPECT_EQ(uses(state.getMesh()), mesh);
        EXPECT_EQ(uses(state.getAnimation()), animation);

        {
            // The copy takes its own use of the three resources, since its lifetime is separate
            // from that of the source.
            cState copy(state);
            EXPECT_FALSE(copy != state);
            EXPECT_EQ(uses(state.getTexture()), texture + 1);
            EXPECT_EQ(uses(state.getMesh()), mesh + 1);
            EXPECT_EQ(uses(state.getAnimation()), animation + 1);

            cState other;
            load(other, "Picture='pics/b.png'");
            // Assignment must drop the copy's former resources as well as take the new ones: the
            // counts return to their baselines while the copy is still alive, and its mesh becomes
            // null because the source has none.
            copy = other;
            EXPECT_FALSE(copy != other);
            EXPECT_EQ(copy.getMesh(), nullptr);
            EXPECT_EQ(uses(state.getTexture()), texture);
            EXPECT_EQ(uses(state.getMesh()), mesh);
            EXPECT_EQ(uses(state.getAnimation()), animation);
        }
        // Loading an element without attributes clears what the earlier load had set, so nothing
        // is carried over.
        load(state, "");
        EXPECT_EQ(state.getTexture(), nullptr);
        EXPECT_EQ(state.getMesh(), nullptr);
        EXPECT_EQ(state.getAnimation(), nullptr);
    }

    TEST_F(StateTest, MissingOrDamagedModelFilesLeaveTheStateWithout)
    {
        cState state;
        load(state, "Mesh='models/missing.mesh' Animation='models/missing.anim'");
        EXPECT_EQ(state.getMesh(), nullptr);
        EXPECT_EQ(state.getAnimation(), nullptr);
        // The same state is loaded again, now with a mesh file that exists but cannot be read as a
        // mesh. The missing description leaves the frame count at 1, not 0, in keeping with the
        // grid cases.
        load(state, "Mesh='models/damaged.mesh' AnimXML='anims/missing.xml'");
        EXPECT_EQ(state.getMesh(), nullptr);
        EXPECT_TRUE(state.getFrames().empty());
        EXPECT_EQ(state.getFrameCount(), 1u);
        EXPECT_EQ(state.getTexture(), nullptr);
    }
}
