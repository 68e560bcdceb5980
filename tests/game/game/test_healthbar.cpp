// The bars and icons over battlefield objects, read from a layout in the case's data folder and
// drawn on the real device: the fill from the left, the integer centring, full health, missing
// sections, and a tower's icons and bars with and without the hero collection.
#include "game/healthbar.h"

#include "gfx/gfxanimation.h"

#include "overlaytestkit.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace gfxtest;

namespace
{
    // Colours are packed as 0xAARRGGBB. Each band has its own, so the colour of a single pixel
    // tells which bar or icon was drawn there.
    constexpr uint32_t kYellow = 0xFFFFFF00;
    constexpr uint32_t kMagenta = 0xFFFF00FF;
    constexpr uint32_t kCyan = 0xFF00FFFF;
    constexpr uint32_t kOrange = 0xFFFF8000;

    // Bands of 8 rows: the backs red, then the fores of the enemy, tower, experience,
    // experience-max and fire-speed bars, then the upgrade and commander icons.
    const uint32_t kBands[] = {kRed, kGreen, kBlue, kWhite, kYellow, kMagenta, kCyan, kOrange};

    // Builds one bar's element. The back always uses band 0, the red one, and foreBand picks the
    // rows of the fore: 5 gives y 40 to 47, the magenta band. Any extra text goes in as further
    // children, which is how the tower section gets its icons.
    std::string section(const char* name, const std::string& attributes, int width, int foreBand, const std::string& extra = "")
    {
        const std::string w = std::to_string(width);
        return std::string("<") + name + " " + attributes + "><bar_back texture=\"bars.raw\" rect=\"0 0 " + w + " 8\"/>" +
               "<bar_fore texture=\"bars.raw\" rect=\"0 " + std::to_string(foreBand * 8) + " " + w + " 8\"/>" + extra + "</" + name + ">";
    }

    // The vertical offsets keep the bars apart, so a sampled row belongs to one bar: fire speed 20
    // above the object, tower health 20 below, experience 40 and experience-max 60 below. The
    // icons use bands 6 and 7, at y 48 and 56. The commander's hotspot of -20 moves it 20 to the
    // right.
    const std::string kFullLayout =
        "<healthbar>" + section("enemy", "", 61, 1) + section("fire_speed", "delta=\"0 -20\"", 21, 5) +
        section("tower", "icon_rank_delta=\"-40 0\" health_delta=\"0 20\"", 41, 2,
                "<icon_upgrade texture=\"bars.raw\" rect=\"0 48 10 8\"/>"
                "<icon_commander texture=\"bars.raw\" rect=\"0 56 10 8\" hotspot=\"-20 0\"/>") +
        section("experience", "experience_delta=\"0 40\"", 41, 3) + section("experience_max", "experience_delta=\"0 60\"", 41, 4) +
        "</healthbar>";

    class HealthBarTest : public overlaytest::OverlayTest
    {
    protected:
        // The image and layout must be written before the bars are constructed, since that is when
        // the layout is read. An empty layout writes no file at all. The image is 64 rows high, so
        // y / 8 stays within the eight bands.
        void start(const std::string& layout)
        {
            writeData("bars.raw", rawImage(64, 64, [](int, int y) { return kBands[y / 8]; }));
            if (!layout.empty())
                writeData("game/healthbar.xml", layout);
            startWithState();
            m_bars = std::make_unique<cHealthBar>();
        }

        // The bars are released before the base class takes down the scene they were created in.
        void TearDown() override
        {
            m_bars.reset();
            OverlayTest::TearDown();
        }

        std::unique_ptr<cHealthBar> m_bars;
    };
}

TEST_F(HealthBarTest, HealthFillsTheForeFromTheLeftAndFullHealthDrawsNothing)
{
    start(kFullLayout);
    // The 61-unit back at x 100 spans 70..130; the fore's width is truncated when drawn.
    struct Case
    {
        float percent;
        // The last column still covered by the fore. At 99 percent, 61 * 0.99 = 60.39 is cut to 60
        // columns, 70 to 129; at 50 percent, 30.5 is cut to 30, ending at 99. At 0 it is 69, one
        // column left of the bar, so black is expected there.
        float lastGreen;
    } cases[] = {{99.0f, 129}, {50.0f, 99}, {0.0f, 69}};
    for (const Case& c : cases)
    {
        clearFrame();
        m_bars->drawHealth(cHealthBar::kEnemyBar, {100, 100}, c.percent);
        EXPECT_TRUE(near(at(c.lastGreen, 104), c.lastGreen < 70 ? kBlack : kGreen)) << c.percent;
        EXPECT_TRUE(near(at(c.lastGreen + 1, 104), kRed)) << c.percent;
        EXPECT_TRUE(near(at(130, 104), kRed)) << c.percent;
        EXPECT_FALSE(lit(131, 104)) << c.percent;
    }
    clearFrame();
    // At 100 percent even the back is left out, while 99 above still draws both parts. The sampled
    // point lies inside the area the bar would cover.
    m_bars->drawHealth(cHealthBar::kEnemyBar, {100, 100}, 100.0f);
    EXPECT_FALSE(lit(100, 104)) << "full health";
}

TEST_F(HealthBarTest, OddBackIsCentredByTheIntegerHalfAndPlacedOnWholeUnits)
{
    start(kFullLayout);
    // Takes a fraction, not a percentage, and draws a full bar too, unlike drawHealth().
    m_bars->drawAt({100.5f, 100.2f}, 1.0f);
    // half = 61 / 2 = 30; left = ceil(70.5) = 71, top = ceil(100.2) = 101.
    EXPECT_FALSE(lit(70, 104));
    EXPECT_TRUE(near(at(71, 104), kGreen));
    EXPECT_TRUE(near(at(131, 104), kGreen));
    EXPECT_FALSE(lit(132, 104));
    EXPECT_FALSE(lit(100, 100));
    EXPECT_TRUE(lit(100, 101));
}

TEST_F(HealthBarTest, ReloadBarIsShiftedByItsDelta)
{
    start(kFullLayout);
    // The delta of -20 puts the bar on rows 80 to 87. Its back is 21 wide, so the integer half of
    // 10 makes it span 190 to 210. Half of 21 is cut to 10 columns, so magenta ends at 199 and red
    // follows.
    m_bars->drawReload({200, 100}, 0.5f);
    EXPECT_TRUE(near(at(191, 84), kMagenta));
    EXPECT_TRUE(near(at(209, 84), kRed));
    EXPECT_FALSE(lit(200, 104));
}

TEST_F(HealthBarTest, MissingLayoutOrSectionsLeaveTheirBarsUndrawn)
{
    start("<healthbar>" + section("enemy", "", 61, 1) + "</healthbar>");
    EXPECT_TRUE(m_bars->hasBar(cHealthBar::kEnemyBar));
    for (cHealthBar::eBar bar : {cHealthBar::kFireSpeedBar, cHealthBar::kTowerBar, cHealthBar::kExperienceBar, cHealthBar::kExperienceMaxBar})
        EXPECT_FALSE(m_bars->hasBar(bar)) << bar;
    // This state would show icons and a health bar under the full layout, so the dark pixels below
    // can only be due to the missing sections. The sampled rows are those of the reload bar, the
    // icons, the health bar and the experience bar.
    sTowerBars tower;
    tower.position = {300, 300};
    tower.showUpgradeIcon = true;
    tower.hasCommander = true;
    tower.repairPrice = 10;
    tower.healthPercent = 40.0f;
    m_bars->drawTowerParts(tower, true);
    m_bars->drawReload({300, 300}, 0.5f);
    for (float y : {284.0f, 302.0f, 324.0f, 344.0f})
        EXPECT_FALSE(lit(300, y)) << y;
    EXPECT_FLOAT_EQ(m_bars->getExperienceMaxAnchor().x, 0.0f);

    // The layout is read at construction, so the old bars are dropped and new ones built once the
    // file is gone.
    m_bars = nullptr;
    std::filesystem::remove(dataFolder() + "game/healthbar.xml");
    cHealthBar none;
    EXPECT_FALSE(none.hasBar(cHealthBar::kEnemyBar));
    none.drawAt({300, 300}, 0.5f);
    EXPECT_FALSE(lit(300, 304));
}

TEST_F(HealthBarTest, ExperienceFillIsCappedAndAnEmptySpanIsFull)
{
    struct Case
    {
        // The fraction is (experience - start) / (end - start): (150 - 100) / 100 = 0.5, while 250
        // would give 1.5 and is held at 1. When start equals end the division has no meaning, and
        // the result is 1 whatever the experience.
        float experience, start, end, fraction;
    } cases[] = {{150, 100, 200, 0.5f}, {250, 100, 200, 1.0f}, {100, 100, 100, 1.0f}, {300, 100, 100, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(cHealthBar::experienceFraction(c.experience, c.start, c.end), c.fraction) << c.experience << " " << c.start;
}

TEST_F(HealthBarTest, TowerShowsItsIconsHealthAndExperienceByItsState)
{
    start(kFullLayout);
    auto rank = std::make_unique<gfxAnimation2>(parseNode("<r texture=\"bars.raw\" rect=\"0 48 10 8\" frames=\"4\"/>").get());
    // Tower at (400, 300): upgrade icon at 400.., commander at 420.., rank at 360..; health bar
    // at y 320, experience at 340, experience-max at 360 (bars span 380..420).
    struct Case
    {
        const char* name;
        // These flags, with the price and level, are the inputs; the flags after them say what
        // must be visible. Health needs a repair price above 0. Experience needs showExperience,
        // or a hero during the collection, and gives way to the max bar at the end of the tree.
        // Each tower is given a rank animation, but only heroes show it.
        bool hero, collecting, showExperience, atTreeEnd;
        int repairPrice, level;
        bool upgradeIcon, healthBar, experienceBar, maxBar, rankIcon;
    } cases[] = {
        {"damaged, free to repair", false, false, false, false, 0, 1, true, false, false, false, false},
        {"damaged, repairable", false, false, false, false, 5, 1, true, true, false, false, false},
        {"selected, level 1", false, false, true, false, 5, 1, true, true, true, false, false},
        {"selected hero at the end of its tree", true, false, true, true, 5, 2, true, true, false, true, true},
        {"hero during the collection", true, true, false, false, 5, 1, false, false, true, false, true},
        {"plain tower during the collection", false, true, false, false, 5, 1, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        clearFrame();
        // The collection flag is not part of the tower's data: the bars take it from the shared
        // game state, so it is set again for each case.
        m_state->setHeroCollection(c.collecting);
        sTowerBars tower;
        tower.position = {400, 300};
        tower.isHero = c.hero;
        tower.rankIcon = rank.get();
        tower.level = c.level;
        tower.showUpgradeIcon = true;
        tower.repairPrice = c.repairPrice;
        // Half health and half experience each fill 20 of the 41 columns, 380 to 399, so the
        // samples at x 381 hit the fore and not the red back.
        tower.healthPercent = 50.0f;
        tower.hasCommander = true;
        tower.experience = 150.0f;
        tower.experienceStart = 100.0f;
        tower.experienceEnd = 200.0f;
        tower.atTreeEnd = c.atTreeEnd;
        m_bars->drawTowerParts(tower, c.showExperience);
        EXPECT_EQ(near(at(402, 302), kCyan), c.upgradeIcon) << c.name;
        EXPECT_TRUE(near(at(422, 302), kOrange)) << c.name << ": the commander icon always shows";
        EXPECT_EQ(near(at(381, 324), kBlue), c.healthBar) << c.name;
        EXPECT_EQ(near(at(381, 344), kWhite), c.experienceBar) << c.name;
        EXPECT_EQ(near(at(381, 364), kYellow), c.maxBar) << c.name;
        EXPECT_EQ(lit(362, 302), c.rankIcon) << c.name;
        // One animation serves all the cases, and its frame is expected to follow the tower's
        // level only when the icon is drawn, so an undrawn one is not checked.
        if (c.rankIcon)
        {
            EXPECT_EQ(rank->getFrame(), c.level) << c.name;
        }
    }
}

TEST_F(HealthBarTest, ExperienceMaxAnchorUsesTheForesCurrentRectangle)
{
    start(kFullLayout);
    // The anchor is relative to the object. It uses the exact half width, 20.5, and not the
    // integer half used when drawing. Vertically it is the delta of 60 plus half the height of 8,
    // so 64. No bar has been drawn yet, so the fore still has its full width of 41.
    EXPECT_FLOAT_EQ(m_bars->getExperienceMaxAnchor().x, 0.0f - 41 * 0.5f);
    EXPECT_FLOAT_EQ(m_bars->getExperienceMaxAnchor().y, 60.0f + 8 * 0.5f);
}
