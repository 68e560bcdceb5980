// Fuzzes the tower information panel's reading of game/towerinfo.xml: the panel is built from the
// input and driven over a tower inside its node, at the top of a branching node, in hero upgrade
// mode and as a wreck (selected, input, priced, drawn, its range circle drawn). Nothing may crash
// or hang.
#include "fuzzfolders.h"

#include "common/pointer.h"
#include "common/towershierarchy.h"
#include "file/filemanagerimpl.h"
#include "game/towers/towerbase.h"
#include "game/towers/towerinfo.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-tower-panel");
        return s_app;
    }

    void drive(cTowerInfo& panel, cTowerBase& tower)
    {
        bool consumed = false;
        panel.select(&tower);
        panel.processInput(0.1f, &consumed);
        panel.draw();
        panel.drawRange();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    fuzzfolders::writeBytes(app + "data/game/towerinfo.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    {
        // A root of three levels with two open branches.
        const std::string text = "<node attack_radius=\"100\" health=\"50\" price=\"10,20,30\" experience=\"1\" sub_levels=\"3\">"
                                 "<node price=\"40\" sub_levels=\"2\"/><node price=\"50\" sub_levels=\"2\"/></node>";
        Engine::cXML nodeXml(text.data(), text.size());
        cNode node(&nodeXml, nullptr, 0, 1.0f, 1.0f);
        node.setMaxSubLevel(3);
        node.getChild(0)->setMaxSubLevel(2);
        node.getChild(1)->setMaxSubLevel(1);

        cTowerInfo panel(nullptr, nullptr);
        cTowerBase tower(nullptr, kTowerA, &node);
        tower.setExperience(10.0f);
        drive(panel, tower);
        tower.setLevel(2);
        tower.setExperience(10.0f);
        drive(panel, tower);
        tower.setHeroUpgradeMode(true);
        tower.setExperience(0.0f);
        drive(panel, tower);
        tower.setHealth(-1.0f);
        drive(panel, tower);
        panel.setRepairButtonGlow(true);
        panel.setUpgradeButtonsGlow(true);
        panel.select(nullptr);
        panel.draw();
        panel.drawRange();
    }
    resetPointers();
    gfxRenderer::destroyInstance();
    return 0;
}
