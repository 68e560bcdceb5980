// Perks: the first perk of a name and the first world of a number win, lookups of unlisted
// worlds and perks answer null or 0, the rank icon's three sizes, and the default perks file
// covering every tower of the towers hierarchy with pictures the art generator draws.
#include "progressfixture.h"

#include "common/perks.h"

#include "gfx/gfxanimation.h"
#include "xml/xml.h"

#include <algorithm>
#include <regex>
#include <set>

using progresstest::ProgressTest;

namespace
{
    // An icon's cell: each icon of the fixture has its own rectangle left edge.
    float iconLeft(gfxAnimation2* icon)
    {
        Engine::cRect rect;
        icon->getRect(rect);
        return rect.left;
    }

    const char* const kPerks =
        "<perks><worlds>"
        "<world world_number=\"1\">"
        "<perk name=\"fire\" chanse=\"5\" value=\"7\" price=\"30\">"
        "<icon_game rect=\"1 0 8 8\"/><icon_hero rect=\"2 0 8 8\"/><icon_shop rect=\"3 0 8 8\"/>"
        "<icon_rank rect=\"4 0 8 8\"/><icon_rank_medium rect=\"5 0 8 8\"/><icon_rank_big rect=\"6 0 8 8\"/></perk>"
        "<perk name=\"fire\" chanse=\"50\" value=\"70\" price=\"300\"><icon_game rect=\"11 0 8 8\"/></perk>"
        "<other name=\"ice\" chanse=\"9\" value=\"4\"/>"
        "</world>"
        "<world world_number=\"2\"><perk name=\"fire\" price=\"12\"/></world>"
        "<world world_number=\"1\"><perk name=\"late\" price=\"99\"/></world>"
        "</worlds></perks>";
}

TEST_F(ProgressTest, PerksKeepTheFirstDefinitionAndAnswerNothingForWhatIsNotListed)
{
    dataFile("common/perks.xml", kPerks);
    startServices();
    cPerks perks;

    EXPECT_EQ(perks.getChance("fire", 1), 5u) << "the first perk of a name wins";
    EXPECT_EQ(perks.getValue("fire", 1), 7u);
    EXPECT_EQ(perks.getPrice("fire", 1), 30u);
    EXPECT_FLOAT_EQ(iconLeft(perks.getGameIcon("fire", 1)), 1.0f);
    EXPECT_FLOAT_EQ(iconLeft(perks.getHeroIcon("fire", 1)), 2.0f);
    EXPECT_FLOAT_EQ(iconLeft(perks.getShopIcon("fire", 1)), 3.0f);
    for (int size : {0, 1, 2})
        EXPECT_FLOAT_EQ(iconLeft(perks.getRankIcon("fire", 1, size)), 4.0f + size) << "rank size " << size;
    EXPECT_EQ(perks.getRankIcon("fire", 1, 3), nullptr) << "no fourth size";
    EXPECT_EQ(perks.getRankIcon("fire", 1, -1), nullptr);

    EXPECT_EQ(perks.getChance("ice", 1), 9u) << "a perk element of any tag";
    EXPECT_EQ(perks.getPrice("ice", 1), 0u) << "no price reads 0";
    EXPECT_EQ(perks.getPrice("fire", 2), 12u);
    EXPECT_EQ(perks.getChance("fire", 2), 0u);
    EXPECT_EQ(perks.getPrice("late", 1), 0u) << "a second world 1 is dropped";

    EXPECT_EQ(perks.getGameIcon("fire", 7), nullptr) << "an unlisted world";
    EXPECT_EQ(perks.getHeroIcon("fire", 7), nullptr);
    EXPECT_EQ(perks.getShopIcon("fire", 7), nullptr);
    EXPECT_EQ(perks.getRankIcon("fire", 7, 1), nullptr);
    EXPECT_EQ(perks.getValue("fire", 7), 0u);
    EXPECT_EQ(perks.getHeroIcon("water", 1), nullptr) << "an unlisted perk";
    EXPECT_EQ(perks.getValue("water", 1), 0u);
}

TEST_F(ProgressTest, PerksLoadAPerksPicturesOnlyWhenOneOfItsIconsIsFirstLookedUp)
{
    // Read at start, the perks hold no picture until a screen asks for an icon: then all six of
    // that perk are built at once (a screen that shows one soon shows its others), the same
    // animations on every later lookup, and no other perk's.
    dataFile("common/perks.xml", "<perks><worlds><world world_number=\"0\">"
                                 "<perk name=\"a\" price=\"5\"><icon_shop texture=\"gui/a_shop.png\" rect=\"0 0 8 8\" frames=\"2\"/>"
                                 "<icon_game texture=\"gui/a_game.png\" rect=\"3 0 4 4\"/></perk>"
                                 "<perk name=\"b\"><icon_shop texture=\"gui/b_shop.png\"/></perk>"
                                 "</world></worlds></perks>");
    startServices();
    auto held = [&](const std::string& texture) {
        std::set<std::string> names;
        m_resources->getResourceNames(names);
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return name.find(texture) != std::string::npos; });
    };
    cPerks perks;
    EXPECT_EQ(perks.getPrice("a", 0), 5u);
    for (const char* texture : {"a_shop", "a_game", "b_shop"})
        EXPECT_FALSE(held(texture)) << texture << " is loaded before any screen asked for it";

    gfxAnimation2* shop = perks.getShopIcon("a", 0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getFramesCount(), 2);
    EXPECT_TRUE(held("a_shop"));
    EXPECT_TRUE(held("a_game")) << "the perk's other icons come with the first one";
    EXPECT_FALSE(held("b_shop")) << "another perk's picture";
    EXPECT_EQ(perks.getShopIcon("a", 0), shop) << "built once: the screens keep the pointers";
    EXPECT_FLOAT_EQ(iconLeft(perks.getGameIcon("a", 0)), 3.0f);
    EXPECT_EQ(perks.getShopIcon("a", 1), nullptr);
}

TEST_F(ProgressTest, PerksWithoutTheFileOrWithoutWorldsAnswerNothing)
{
    for (const char* bytes : {"", "<perks/>", "<perks><worlds/></perks>", "<perks><worlds><world/></worlds></perks>"})
    {
        dataFile("common/perks.xml", bytes);
        startServices();
        {
            cPerks perks;
            EXPECT_EQ(perks.getGameIcon("tower_a", 0), nullptr) << bytes;
            EXPECT_EQ(perks.getPrice("tower_a", 0), 0u) << bytes;
        }
        stopServices();
    }
}

TEST_F(ProgressTest, DefaultPerksCoverEveryTowerWithGeneratedPictures)
{
    dataFile("common/perks.xml", qmtest::readFile(qmtest::sourcePath("../data/common/perks.xml")));
    startServices();
    cPerks perks;

    // The pictures the art generator draws.
    std::set<std::string> pictures;
    const std::string art = qmtest::readFile(qmtest::sourcePath("../tools/make_art.txt"));
    const std::regex line("(^|\\n)\\w+ (\\w+) \\d+ \\d+");
    for (auto it = std::sregex_iterator(art.begin(), art.end(), line); it != std::sregex_iterator(); ++it)
        pictures.insert((*it)[2]);

    const std::string hierarchy = qmtest::readFile(qmtest::sourcePath("../data/game/towers_hierarchy.xml"));
    const std::regex towerName("tower_name=\"(\\w+)\"");
    std::set<std::string> towers;
    for (auto it = std::sregex_iterator(hierarchy.begin(), hierarchy.end(), towerName); it != std::sregex_iterator(); ++it)
        towers.insert((*it)[1]);
    ASSERT_FALSE(towers.empty());

    const std::string perksText = qmtest::readFile(qmtest::sourcePath("../data/common/perks.xml"));
    const std::regex texture("texture=\"(\\w+)\"");
    for (auto it = std::sregex_iterator(perksText.begin(), perksText.end(), texture); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(pictures.count((*it)[1])) << (*it)[1] << " is not drawn by make_art";

    for (unsigned int world : {0u, 1u})
        for (const std::string& tower : towers)
        {
            EXPECT_NE(perks.getHeroIcon(tower, world), nullptr) << tower << " in world " << world;
            EXPECT_NE(perks.getRankIcon(tower, world, 2), nullptr) << tower;
            EXPECT_GT(perks.getPrice(tower, world), 0u) << tower;
        }

    // A strip the perks cut into frames is a page of exactly that many pictures side by side.
    const std::regex strip("texture=\"(gui/\\w+)\\.png\" rect=\"0,0,(\\d+),(\\d+)\" frames=\"(\\d+)\"");
    int strips = 0;
    for (auto it = std::sregex_iterator(perksText.begin(), perksText.end(), strip); it != std::sregex_iterator(); ++it)
    {
        const std::string page = (*it)[1];
        const int width = std::stoi((*it)[2]) * std::stoi((*it)[4]);
        const std::regex pageLine("(^|\\n)page " + page + " " + std::to_string(width) + " " + std::string((*it)[3]) + " gap=0");
        EXPECT_TRUE(std::regex_search(art, pageLine)) << page << " is not " << (*it)[4] << " frames of " << (*it)[2];
        ++strips;
    }
    EXPECT_GE(strips, 24) << "the shop's and the upgrade buttons' tower strips";
}

TEST(PerkIconFrame, PicksTheRanksOpenOrLockedFrameWithinTheStrip)
{
    struct sCase
    {
        int frames;
        int rank;
        bool locked;
        int frame;
    };
    const sCase cases[] = {
        {6, 0, false, 0}, {6, 0, true, 1}, {6, 1, false, 2}, {6, 2, true, 5},
        {6, 3, false, 4},  // a rank beyond the strip: its last pair
        {6, -1, true, 1},  // a level not bought yet: rank 0
        {2, 2, false, 0},  {2, 2, true, 1}, // a strip with one pair (the base upgrades)
        {1, 1, true, 0},   {0, 0, true, 0}, // one frame or none
    };
    for (const sCase& c : cases)
        EXPECT_EQ(perkIconFrame(c.frames, c.rank, c.locked), c.frame)
            << c.frames << " frames, rank " << c.rank << (c.locked ? " locked" : " open");
}
