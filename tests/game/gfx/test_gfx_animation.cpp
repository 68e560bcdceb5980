// Frame animations: cells cut in reading order, each play mode over time, and the guards for
// animations without frames or without whole cells.
#include "gfxtestkit.h"

#include "gfx/gfxanimation.h"

#include <vector>

using namespace gfxtest;

namespace
{
    // The frames shown after each of count steps of one frame time.
    template <typename Animation>
    std::vector<int> play(Animation& animation, int count)
    {
        // The starting frame comes first, so the result holds count + 1 entries and a count of 0
        // still gives one.
        std::vector<int> frames{animation.getFrame()};
        for (int i = 0; i < count; ++i)
        {
            // Callers use 10 frames a second, so a step is 0.1 s. The extra 0.0001 s keeps float
            // rounding from leaving a step just short of a frame; over seven steps it adds up to
            // 0.0007 s, far too little to gain one.
            animation.update(0.1f + 1e-4f);
            frames.push_back(animation.getFrame());
        }
        return frames;
    }

    TEST_F(GfxTest, CellsRunToTheRightEdgeThenDownTheRows)
    {
        startScene();
        auto node = parseNode("<anim texture=\"wide.raw\" rect=\"128 0 64 64\" frames=\"8\" fps=\"10\"/>");
        gfxAnimation2 animation(node.get());
        struct sCell { int frame; float x, y; };
        // Cell 0 sits at x = 128 and cell 1 at 192, which ends at the right edge, 256. Later rows
        // start at x = 0, not at the rect's left: cells 2 to 5 fill y = 64, and 6 and 7 begin y =
        // 128. With 8 frames, 9 wraps to cell 1 and -1 to cell 7.
        for (const sCell& c : {sCell{1, 192, 0}, sCell{2, 0, 64}, sCell{3, 64, 64}, sCell{6, 0, 128}, sCell{9, 192, 0}, sCell{-1, 64, 128}})
        {
            animation.setFrame(c.frame);
            cRect r;
            animation.getRect(r);
            EXPECT_FLOAT_EQ(r.left, c.x) << c.frame;
            EXPECT_FLOAT_EQ(r.top, c.y) << c.frame;
        }
        // The wrapped number is what gets stored, not the one passed in.
        animation.setFrame(-1);
        EXPECT_EQ(animation.getFrame(), 7);
    }

    struct sModeCase
    {
        // Becomes the suffix of the test's name, so it must be unique among the cases and hold
        // only letters, digits or underscores.
        const char* name;
        uint32_t mode;
        // True leaves mode 0 in the node and passes the mode to setMode after construction; the
        // two routes differ for mode 2.
        bool throughSetter;
        int startFrame;
        // Includes the frame before the first step, so n entries stand for n - 1 steps.
        std::vector<int> frames;
        bool playingAfter;
    };

    class GfxModeTest : public GfxTest, public ::testing::WithParamInterface<sModeCase>
    {
    };

    TEST_P(GfxModeTest, ModesOverTime)
    {
        const sModeCase& c = GetParam();
        startScene();
        auto node = parseNode("<anim texture=\"wide.raw\" rect=\"0 0 64 64\" frames=\"4\" fps=\"10\" mode=\"" +
                              std::to_string(c.throughSetter ? 0 : c.mode) + "\"/>");
        gfxAnimation2 animation(node.get());
        if (c.throughSetter)
            animation.setMode(c.mode);
        animation.setFrame(c.startFrame);
        animation.setPlaying(true);
        EXPECT_EQ(play(animation, static_cast<int>(c.frames.size()) - 1), c.frames);
        EXPECT_EQ(animation.isPlaying(), c.playingAfter);
    }

    // Mode 5 is 1 and 4 together, and playing once wins: the animation stops on frame 3 instead of
    // turning back. Ping-pong shows each end frame once per turn (2, 3, 2 and 1, 0, 1). Mode 2
    // runs down from 3 and wraps from 0 to 3 when set by setMode; read from the node it steps
    // forward, and 3 is followed by 1.
    INSTANTIATE_TEST_SUITE_P(Modes, GfxModeTest,
                             ::testing::Values(sModeCase{"Loop", 0, false, 0, {0, 1, 2, 3, 0, 1}, true},
                                               sModeCase{"PingPong", 4, false, 0, {0, 1, 2, 3, 2, 1, 0, 1}, true},
                                               sModeCase{"Once", 1, false, 0, {0, 1, 2, 3, 3, 3}, false},
                                               sModeCase{"OnceBeatsPingPong", 5, false, 0, {0, 1, 2, 3, 3}, false},
                                               sModeCase{"Backwards", 2, true, 3, {3, 2, 1, 0, 3, 2}, true},
                                               sModeCase{"BackwardsFromXmlStillRunsForward", 2, false, 0, {0, 1, 2, 3, 1, 2}, true}),
                             [](const ::testing::TestParamInfo<sModeCase>& info) { return std::string(info.param.name); });

    TEST_F(GfxTest, SlowFramesSkipAheadAndOneFrameNeverPlays)
    {
        startScene();
        auto node = parseNode("<anim texture=\"wide.raw\" rect=\"0 0 64 64\" frames=\"8\" fps=\"10\"/>");
        gfxAnimation2 animation(node.get());
        animation.setPlaying(true);
        // At 0.1 s a frame, 0.35 s uses up three frames in one update and the remaining 0.05 s is
        // kept for the next one.
        animation.update(0.35f);
        EXPECT_EQ(animation.getFrame(), 3);
        EXPECT_NEAR(animation.getTime(), 0.05f, 1e-4f);

        // A damaged rate plays no faster than 1000 frames a second: 50 steps in 0.05 s, where
        // 1e30 a second would never use the time up.
        auto damaged = parseNode("<anim texture=\"wide.raw\" rect=\"0 0 64 64\" frames=\"8\" fps=\"1e30\"/>");
        gfxAnimation2 fast(damaged.get());
        fast.setPlaying(true);
        // The extra half of a 0.001 s step keeps rounding from turning 50 steps into 49 or 51.
        fast.update(0.0505f);
        EXPECT_EQ(fast.getFrame(), 50 % 8);

        auto single = parseNode("<anim texture=\"wide.raw\" rect=\"0 0 64 64\" frames=\"1\"/>");
        gfxAnimation2 still(single.get());
        still.setPlaying(true);
        EXPECT_FALSE(still.isPlaying());
    }

    TEST_F(GfxTest, AnimationsWithoutFramesOrWholeCellsDoNothing)
    {
        startScene();
        // Cells wider than the image: the frame number is kept, the rect stays.
        auto narrow = parseNode("<anim texture=\"narrow.raw\" rect=\"0 0 64 64\" frames=\"4\" fps=\"10\"/>");
        gfxAnimation2 cells(narrow.get());
        cells.setFrame(2);
        EXPECT_EQ(cells.getFrame(), 2);
        cRect r;
        cells.getRect(r);
        // Had the cells been cut, frame 2 would have moved the left edge to 128.
        EXPECT_FLOAT_EQ(r.left, 0.0f);

        // No child nodes: no frame records, setFrame and update change nothing.
        auto empty = parseNode("<anim fps=\"10\"/>");
        gfxAnimation list(empty.get());
        EXPECT_EQ(list.getFramesCount(), 0);
        list.setFrame(3);
        list.setPlaying(true);
        // One second would be ten steps at this rate, but with no frames there is no index to step
        // to.
        list.update(1.0f);
        EXPECT_EQ(list.getFrame(), 0);

        // A child name the node lacks keeps the defaults.
        gfxAnimation missing(empty.get(), "nothing");
        missing.setFrame(0);
        // The default count is 1, unlike the 0 of the childless node above.
        EXPECT_EQ(missing.getFramesCount(), 1);
    }

    TEST_F(GfxTest, FrameListsDrawEveryFrameAtTheAnimationPosition)
    {
        startScene();
        auto node = parseNode("<anim fps=\"10\" position=\"300 200\" hotspot=\"1 2\">"
                              "<a texture=\"quad.raw\" rect=\"0 0 2 2\" sprite_size=\"20 20\" position=\"5 5\"/>"
                              "<b texture=\"quad.raw\" rect=\"2 2 2 2\" sprite_size=\"20 20\" position=\"9 9\"/>"
                              "</anim>");
        gfxAnimation animation(node.get());
        ASSERT_EQ(animation.getFramesCount(), 2);
        EXPECT_FLOAT_EQ(animation.getPosition().x, 300.0f);
        // With no hotspot the 20 × 20 sprite covers 300 to 320 by 200 to 220, so the pixel read at
        // (310, 210) is its middle, clear of blended edges.
        animation.setHotspot(0, 0);
        animation.render();
        EXPECT_TRUE(near(at(310, 210), kRed, 8)) << std::hex << at(310, 210);
        animation.setPlaying(true);
        animation.update(0.1001f);
        EXPECT_EQ(animation.getFrame(), 1);
        // The second frame's own position, 9 9, must not replace the animation's.
        EXPECT_FLOAT_EQ(animation.getPosition().y, 200.0f);
        animation.setHotspot(0, 0);
        animation.render();
        EXPECT_TRUE(near(at(310, 210), kWhite, 8)) << std::hex << at(310, 210);
        // A negative index shows the last frame.
        animation.setFrame(-5);
        EXPECT_EQ(animation.getFrame(), 1);
    }
}
