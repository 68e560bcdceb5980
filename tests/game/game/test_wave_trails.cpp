// The wave trails over roads built in the test: the marker step in spline points, the pulse lit
// behind its head only without the forward flag, the next road's pulse overlapping the current
// one near its end, the end of a run, and no run without all four styles.
#include "missionscreenkit.h"

#include "game/wavetrails.h"
#include "motion/path.h"

#include <fstream>
#include <memory>
#include <string>

namespace
{
    using namespace missiontest;

    std::string style(const char* name, const std::string& extra)
    {
        return std::string("<") + name + " texture=\"trail_dot\" trail_speed=\"52\" " + extra + "/>";
    }

    // Four styles (or the first three) with the pulse's extra attributes.
    std::string trailsFile(const std::string& pulse, bool four = true)
    {
        return "<wave_trails>" + style("air_sprite", pulse) + style("not_active_air", "sprite_step=\"60\"") + style("ground_sprite", pulse) +
               (four ? style("not_active_ground", "sprite_step=\"60\"") : std::string()) + "</wave_trails>";
    }

    // A straight road along x from x0, long enough for a couple of hundred spline points.
    std::unique_ptr<cPath> road(float x0, float length = 600.0f)
    {
        auto path = std::make_unique<cPath>(8);
        for (int i = 0; i < 6; ++i)
            path->addBasePoint(Engine::cVector2(x0 + length * static_cast<float>(i) / 5.0f, 200.0f));
        EXPECT_TRUE(path->build());
        return path;
    }

    class WaveTrailsTest : public MissionKitTest
    {
    protected:
        void begin(const std::string& file)
        {
            std::ofstream(dataFolder() + "/game/wave_trails.xml") << file;
            start(0, 0);
        }
        static size_t pulseCount(const std::vector<cWaveTrails::sMark>& marks)
        {
            size_t n = 0;
            for (const auto& mark : marks)
                n += mark.pulse ? 1 : 0;
            return n;
        }
    };
}

TEST_F(WaveTrailsTest, DimMarkersSitAtTheScaledStepAlongTheRoad)
{
    begin(trailsFile("sprite_step=\"60\""));
    cWaveTrails trails;
    ASSERT_EQ(trails.getStyleCount(), 4u);
    EXPECT_NEAR(trails.getStyle(cWaveTrails::kAirDim).spriteStep, 115.38f, 0.01f);
    auto path = road(0.0f);
    const float n = static_cast<float>(path->getPointsCount());
    ASSERT_GT(n, 120.0f);
    std::vector<cWaveTrails::sMark> marks;
    trails.collectMarks(*path, 1000.0f, marks);
    std::vector<float> dim;
    for (const auto& mark : marks)
        if (!mark.pulse)
            dim.push_back(mark.index);
    ASSERT_EQ(dim.size(), static_cast<size_t>(std::ceil(n / 115.3846f)));
    EXPECT_FLOAT_EQ(dim[0], 0.0f);
    EXPECT_NEAR(dim[1], 115.3846f, 1e-3f);
    Engine::cVector2 expected;
    path->getPointAt(dim[1], expected);
    EXPECT_FLOAT_EQ(marks[1].position.x, expected.x);
}

TEST_F(WaveTrailsTest, WithoutTheForwardFlagOnlyThePartBehindTheHeadGlows)
{
    for (int forward : {1, 0})
    {
        SCOPED_TRACE(forward);
        begin(trailsFile("sprite_step=\"2\" distance_to_min_alpha=\"20\" min_alpha=\"100\" forward_alpha=\"" + std::to_string(forward) + "\""));
        {
            cWaveTrails trails;
            auto path = road(0.0f);
            const sWaveTrailStyle& pulse = trails.getStyle(cWaveTrails::kAirPulse);
            // The head at spline index 80.
            const float time = (80.0f + pulse.distanceToMinAlpha) / pulse.trailSpeed;
            std::vector<cWaveTrails::sMark> marks;
            trails.collectMarks(*path, time, marks);
            size_t ahead = 0;
            for (const auto& mark : marks)
                if (mark.pulse)
                {
                    EXPECT_LT(std::fabs(mark.index - 80.0f), pulse.distanceToMinAlpha);
                    ahead += mark.index > 80.0f ? 1 : 0;
                    // Brightest at the head, "min_alpha" at the pulse's edge.
                    const float alpha = static_cast<float>(mark.colour >> 24);
                    EXPECT_NEAR(alpha, (1.0f - std::fabs(mark.index - 80.0f) / pulse.distanceToMinAlpha) * 155.0f + 100.0f, 1.0f);
                }
            EXPECT_GT(pulseCount(marks), 5u);
            EXPECT_EQ(ahead > 0, forward == 1);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(WaveTrailsTest, TheNextRoadsPulseStartsNearTheEndAndTheRunEndsAfterTheLastPulseLeft)
{
    begin(trailsFile("sprite_step=\"10\" distance_to_min_alpha=\"20\" delta_to_next_trail=\"30\""));
    cWaveTrails trails;
    auto first = road(0.0f);
    auto second = road(0.0f, 300.0f);
    trails.start({first.get(), second.get()});
    ASSERT_TRUE(trails.isActive());
    const sWaveTrailStyle& pulse = trails.getStyle(cWaveTrails::kAirPulse);
    const float n1 = static_cast<float>(first->getPointsCount());
    const float n2 = static_cast<float>(second->getPointsCount());
    const float dt = 1.0f / 60.0f;
    float t = 0.0f;
    float nextStartedAt = -1.0f;
    bool overlapped = false;
    float secondStartedAt = -1.0f;
    while (trails.isActive() && t < 60.0f)
    {
        trails.update(dt);
        t += dt;
        trails.draw();
        if (nextStartedAt < 0.0f && trails.getNextPulseTime() >= 0.0f)
            nextStartedAt = t;
        overlapped = overlapped || (trails.getCurrentPath() == 0 && trails.getNextPulseTime() >= 0.0f);
        if (secondStartedAt < 0.0f && trails.getCurrentPath() == 1)
            secondStartedAt = t;
    }
    // The second pulse starts once the first is within "delta_to_next_trail" of the end.
    EXPECT_NEAR(nextStartedAt * pulse.trailSpeed, n1 - pulse.deltaToNextTrail, pulse.trailSpeed * dt * 1.5f);
    EXPECT_TRUE(overlapped) << "both pulses ran in the same frames";
    // The first road is left after n + 2 x distance of travel; the run ends the same way.
    EXPECT_NEAR(secondStartedAt * pulse.trailSpeed, n1 + 2.0f * pulse.distanceToMinAlpha, pulse.trailSpeed * dt * 1.5f);
    EXPECT_FALSE(trails.isActive());
    EXPECT_NEAR((t - nextStartedAt) * pulse.trailSpeed, n2 + 2.0f * pulse.distanceToMinAlpha, pulse.trailSpeed * dt * 1.5f);
}

TEST_F(WaveTrailsTest, WithoutAllFourStylesTheTrailsNeverStart)
{
    begin(trailsFile("sprite_step=\"10\"", false));
    cWaveTrails trails;
    EXPECT_EQ(trails.getStyleCount(), 3u);
    auto path = road(0.0f);
    trails.start({path.get()});
    EXPECT_FALSE(trails.isActive());
    trails.draw();
}
