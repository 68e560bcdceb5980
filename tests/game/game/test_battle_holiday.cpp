// The running battle's holiday kind: none without a running mission, the world's own kind, and
// on the Halloween world the kind of the mission's holiday choice.
#include "game/game.h"

#include "common/appsettings.h"
#include "common/gameconfig.h"
#include "common/worldtable.h"

#include "gfxtestkit.h"

#include <gtest/gtest.h>

using namespace gfxtest;

namespace
{
    class BattleHolidayTest : public GfxTest
    {
    protected:
        void TearDown() override
        {
            setRunningMission(nullptr);
            clearWorldTable();
            delete cGameConfig::getInstance();
            resetAppSettings();
            GfxTest::TearDown();
        }
    };

    TEST_F(BattleHolidayTest, HalloweenWorldTakesTheChoicesKindOthersTheirOwn)
    {
        writeData("game/worlds.xml", "<d><worlds><w world_number=\"0\" holiday_world=\"2\"/><w world_number=\"7\" holiday_world=\"3\"/></worlds></d>");
        writeData("game/game_configs.xml", "<c><worlds><w world_number=\"0\"/><w world_number=\"7\"/></worlds></c>");
        startScene();
        new cGameConfig();
        loadWorldTable(nullptr);
        auto settings = parseNode("<s><common_settings APP_SETTINGS_HALLOWEEN2013_SOUND1=\"5\" APP_SETTINGS_HALLOWEEN2013_SOUND2=\"6\"/>"
                                  "<worlds_settings APP_SETTINGS_HOLIDAY_3_WORLD=\"7\"/></s>");
        readAppSettingsFrom(settings.get());

        EXPECT_EQ(getBattleHolidayKind(0), 0) << "no running mission";
        cGame mission;
        setRunningMission(&mission);
        const struct
        {
            int worldIndex;
            int choice;
            int kind;
        } cases[] = {
            {0, 1, 2},  // an ordinary world keeps its kind whatever the choice
            {1, 1, 5},
            {1, 2, 6},
            {1, 3, 3},  // any other choice keeps the world's kind
            {9, 2, 6},  // an index past the end means the last world
        };
        for (const auto& c : cases)
        {
            mission.setHolidayChoice(c.choice);
            EXPECT_EQ(getBattleHolidayKind(c.worldIndex), c.kind) << c.worldIndex << " " << c.choice;
        }
    }
}
