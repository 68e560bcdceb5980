// Fuzzes the towers' and bullets' readers with one input read three ways: as game/towers.xml
// (every tower description of the first world element built for its kind, the first kind's also
// as an engineer, levelled, hit, repaired and updated), as a tower's saved record, and as
// game/bullets.xml (every type fired in both forms and flown to the end). Nothing may crash or hang.
#include "bytefile.h"
#include "fuzzfolders.h"

#include "common/towershierarchy.h"
#include "file/filemanagerimpl.h"
#include "game/bullets/bulletbase.h"
#include "game/bullets/bulletsmanager.h"
#include "game/towers/engineer.h"
#include "game/towers/towerbase.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const fuzzfolders::fs::path& rootFolder()
    {
        static const fuzzfolders::fs::path s_root = fuzzfolders::makeGameFolders("fuzz-towers", "app_directory=\"fuzz-towers\"");
        return s_root;
    }

    Engine::iXML* child(Engine::iXML* node, unsigned index, std::string* name)
    {
        Engine::iXML* out = nullptr;
        return node && node->getChildAt(index, out, name) ? out : nullptr;
    }

    void exercise(cTowerBase& tower)
    {
        // The values of whatever was read, before a level resets the health.
        (void)tower.getHealthPercent();
        (void)tower.getRepairPrice();
        (void)tower.getSellPrice();
        tower.update(0.016f, true);
        const Engine::cVector2 at(100.0f, 100.0f);
        tower.setPosition(at);
        (void)tower.getPlatform();
        tower.setLevel(4);
        (void)tower.getPlatform();
        tower.takeDamage(1.0e6f, at, 0, nullptr);
        tower.repairWithMoney(7);
        tower.addExperience(3.0f);
        tower.update(0.016f, true);
        (void)tower.getRepairPrice();
        (void)tower.getSellPrice();
        (void)tower.getReloadProgress();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolders::writeBytes(rootFolder() / "app/data/game/bullets.xml", data, size);
    Engine::cFileManager files(Engine::utf8ToWide((rootFolder() / "app").string() + "/"), "pack",
                               Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML document(data, size);

    // A node of every kind's description names.
    const std::string nodeText = "<node attack_speed=\"2,0,-1\" attack_radius=\"100\" health=\"50,0,1\" price=\"10,0,5\" "
                                 "sub_levels=\"3\"/>";
    Engine::cXML nodeXml(nodeText.data(), nodeText.size());

    // As tower descriptions: the first world element's families and their descriptions.
    Engine::iXML* worlds = nullptr;
    Engine::iXML* world = document.getChild("worlds", worlds) ? child(worlds, 0, nullptr) : nullptr;
    Engine::iXML* towers = nullptr;
    if (world && world->getChild("towers", towers) && towers)
    {
        for (int kind = 0; kind < 4; ++kind)
        {
            Engine::iXML* family = nullptr;
            if (!towers->getChild(cTowerBase::getKindName(kind), family) || !family)
                continue;
            std::string name;
            for (unsigned i = 0; i < 8 && child(family, i, &name); ++i)
            {
                const std::string text = "<node tower_name=\"" + name + "\" attack_speed=\"1\" attack_radius=\"100\" health=\"50\" sub_levels=\"3\"/>";
                Engine::cXML named(text.data(), text.size());
                cNode node(&named, nullptr, 0, 1.0f, 1.0f);
                cTowerBase tower(world, kind, &node);
                exercise(tower);
                // The first kind's descriptions also as an engineer (its stock, reload and level).
                if (kind == 0)
                {
                    cEngineer engineer(world, kind, &node);
                    engineer.setLevel(2);
                    engineer.setLevel(0);
                    engineer.updateGuns(0.5f, true);
                    (void)engineer.getReloadProgress();
                    exercise(engineer);
                }
            }
        }
    }

    // As a tower's saved record.
    {
        cNode node(&nodeXml, nullptr, 0, 1.0f, 1.0f);
        cTowerBase tower(nullptr, kTowerA, &node);
        fuzztest::cByteFile record(data, size);
        tower.load(&record);
        exercise(tower);
    }

    // As bullet types, in both forms, each flown to its end.
    {
        cNode node(&nodeXml, nullptr, 0, 1.0f, 1.0f);
        cBulletsManager bullets;
        std::string name;
        for (unsigned i = 0; i < 16 && child(&document, i, &name); ++i)
        {
            bullets.createBullet(name, Engine::cVector2(0, 0), Engine::cVector2(30, 40), &node, i, nullptr);
            bullets.createTargetedBullet(name, Engine::cVector2(0, 0), Engine::cVector2(0, 0), 1.5f, nullptr);
        }
        for (int frame = 0; frame < 600 && !bullets.getBullets().empty(); ++frame)
            bullets.update(0.1f);
        bullets.clear();
    }
    return 0;
}
