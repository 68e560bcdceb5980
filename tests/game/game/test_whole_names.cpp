// Names the battle's files give are read whole: the background effects' identifiers, the burn's
// effect names, the towers hierarchy's tower and icon names and the base-upgrades hierarchy's
// names and icon names keep their blanks and their letters beyond ASCII instead of stopping at
// the first blank.
#include "effectstestkit.h"

#include "common/baseupgradeshierarchy.h"
#include "common/towershierarchy.h"
#include "effects/background.h"
#include "game/burn.h"

namespace
{
    using namespace effectstest;

    class WholeNamesTest : public EffectsTest
    {
    protected:
        void SetUp() override
        {
            EffectsTest::SetUp();
            writeEffect("particles/square.ember", squareEffect());
            writeCatalogue("<effect name=\"glow\" filename=\"particles/square.ember\" loop=\"-1\"/>");
            start();
        }
    };

    TEST_F(WholeNamesTest, BackgroundIdsBurnEffectsAndHierarchyNamesKeepTheirWholeText)
    {
        for (const std::string name : {"flame", "heavy flame", "flamme d'été", "  padded  "})
        {
            SCOPED_TRACE(name);
            cBackground background;
            background.load(node("<screen><particles><effect id=\"" + name + "\" name=\"glow\"/></particles></screen>"),
                            Engine::cVector2(0.0f, 0.0f), true);
            ASSERT_EQ(background.getEffectCount(), 1u);
            EXPECT_EQ(background.getKeyAt(0), name);

            const cBurn burn(node("<burn><b threshold=\"0.5\" effect=\"" + name + "\"/></burn>"));
            ASSERT_EQ(burn.getEntries().size(), 1u);
            EXPECT_EQ(burn.getEntries()[0].effect, name);

            const cNode tower(node("<tower tower_name=\"" + name + "\" icon_name=\"" + name + " icon\"/>"), nullptr, 0, 1.0f, 1.0f);
            EXPECT_EQ(tower.getTowerName(), name);
            EXPECT_EQ(tower.getIconName(), name + " icon");

            const cBaseUpgradeNode upgrade(node("<upgrade base_upgrade_name=\"" + name + "\" icon_name=\"" + name + " icon\"/>"),
                                           nullptr, 0, 0, 1.0f, 1.0f);
            EXPECT_EQ(upgrade.getName(), name);
            EXPECT_EQ(upgrade.getIconName(), name + " icon");
        }
    }
}
