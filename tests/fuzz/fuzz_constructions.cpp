// Fuzzes the constructions' readers: the bytes are both "game/towers_world_0.xml" and
// "game/baseupgrades_world_0.xml"; every creator (the base mine too) builds its construction on
// a road from them (and the hedgehog's node also makes a barbed hedgehog and a holiday item), the
// walls are hit
// until they fall, the hedgehogs are worn as if pushed, everything is flown, searched and
// cleared. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "file/filemanagerimpl.h"
#include "game/constructions/constructionsmanager.h"
#include "game/constructions/engineeringconstruction.h"
#include "game/constructions/hedgehog.h"
#include "common/xmldocuments.h"
#include "motion/splinepath.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // The folder tree is made once per process; later inputs only replace the two layout files in
    // it.
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root =
            fuzzfolders::makeGameFolders("fuzz-constructions", "app_directory=\"fuzz-constructions\"");
        return s_root;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both files must be written before the file and resource managers are made, so that the
    // creators read this input.
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/towers_world_0.xml", data, size);
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/baseupgrades_world_0.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;

    // Declared before the manager, the road is destroyed after it; the constructions are given its
    // address.
    cSplinePath road;
    // The points share y = 300, so the road is a straight level line from x = -40 to x = 960.
    for (float x : {-40.0f, 200.0f, 400.0f, 600.0f, 960.0f})
        road.addBasePoint(Engine::cVector2(x, 300.0f));
    road.build();

    cConstructionsManager manager;
    // Only borrowed pointers are kept here: nothing in this function deletes them, and a creator
    // may return null, which the loop below checks.
    std::vector<cEngineeringConstruction*> made;
    for (int i = 0; i < 4; ++i)
    {
        const Engine::cVector2 at(100.0f + 200.0f * float(i), 300.0f);
        made.push_back(manager.createBarbWire(at, &road));
        made.push_back(manager.createBarbWireLevel1(at + Engine::cVector2(0.0f, 40.0f), &road));
        made.push_back(manager.createEnergoWire(at + Engine::cVector2(0.0f, -40.0f), &road, i));
        // The argument i - 1 runs from -1 to 2, so domes and base mines also meet a negative
        // value, while the energo wire gets 0 to 3.
        made.push_back(manager.createDome(at + Engine::cVector2(0.0f, 80.0f), &road, i - 1));
        made.push_back(manager.createBaseMine(at + Engine::cVector2(0.0f, -80.0f), &road, i - 1));
    }
    for (int i = 0; i < 2; ++i)
    {
        const Engine::cVector2 at(150.0f + 300.0f * float(i), 300.0f);
        made.push_back(i == 0 ? manager.createHedgehog(at, &road) : manager.createHedgehogAgain(at, &road));
    }
    Engine::iXML* hedgehogNode = openDataXml("game/towers_world_0.xml");
    // The walk does not stop at a missing step, so findXmlChild may be handed null; only the final
    // result is tested.
    for (const char* step : {"common", "towers", "tower_a", "level_3", "construction"})
        hedgehogNode = findXmlChild(hedgehogNode, step);
    if (hedgehogNode)
    {
        // Both objects are handed to the manager and not deleted here; they exist only when all
        // five steps of the node path were found.
        manager.addThrownConstruction(new cBarbHedgehog(hedgehogNode, Engine::cVector2(250.0f, 300.0f), nullptr, &road));
        manager.addThrownConstruction(
            new cHoliday4Item(hedgehogNode, Engine::cVector2(350.0f, 300.0f), Engine::cVector2(0.0f, 0.0f), &road));
    }
    for (cEngineeringConstruction* construction : manager.getThrownConstructions())
        if (auto* hedgehog = dynamic_cast<cHedgehog*>(construction))
        {
            // Half of the hedgehog's own maximum, 50 for a maximum of 100, keeps the speed in
            // proportion to whatever health the bytes gave.
            hedgehog->setDeathSpeed(hedgehog->getMaxHealth() * 0.5f);
            hedgehog->getHealthPercent();
            hedgehog->attachToPath(&road);
        }
    for (cEngineeringConstruction* construction : made)
        if (construction)
        {
            construction->startDeployment();
            // The cap of 64 hits, 640000 damage in all, ends the loop for a construction whose
            // health from the bytes is too large to use up.
            for (int hit = 0; hit < 64 && !construction->isDestroyed(); ++hit)
                construction->takeDamage(1.0e4f, construction->getPosition(), 0, nullptr);
            // Asked after the hits, so the query also runs on constructions that have already
            // fallen.
            construction->intersectsCircle(300.0f, 300.0f, 10.0f);
        }
    // Ten units of time pass here. The pointers in made are not used from this point on, so the
    // manager may drop fallen constructions during the frames.
    for (int frame = 0; frame < 100; ++frame)
        manager.update(0.1f);
    // The centre is on the road, where the second barbed wire was placed, so the search has a
    // likely candidate if it survived.
    manager.findConstruction(300.0f, 300.0f, 50.0f, 31, 0);
    manager.findBarrierInSector(Engine::cVector2(0.0f, 300.0f), 1000.0f, 0.0f, 180.0f);
    // The manager is emptied explicitly while the road and resources are still alive.
    manager.clear();
    return 0;
}
