// Fuzzes the units file: the bytes are read as the units file, its tables are built, and a unit
// of every internal id is made, loaded (body, rewards, shot thinning, troop carrier), modified,
// moved and destroyed without a battle around it. Nothing may crash or hang.
#include "fuzzfolders.h"

#include "game/enemies/enemybase.h"
#include "game/enemies/enemymanager.h"
#include "game/enemies/troopcarrier.h"

#include "file/filemanagerimpl.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"
#include "xml/xml.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-units");
        return s_app;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine::cFileManager files(Engine::utf8ToWide(appFolder()), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    Engine::cXML document(data, size);
    Engine::iXML* units = nullptr;
    if (!document.getChild("units", units) || !units)
        return 0;
    cEnemyManager::resetUnitTables();
    cEnemyManager::setUnitsNode(units);
    cEnemyManager::buildUnitTables();
    getUnitNameById(0);
    getUnitNameByAlternativeId("a");
    cEnemyManager manager(nullptr, nullptr);
    for (int id = -1; id <= kUnitIdCount; ++id)
    {
        getUnitKind(id);
        std::unique_ptr<cEnemyBase> unit(manager.createUnit(id));
        if (!unit)
            continue;
        unit->load(0xFFFFFFFF);
        sUnitModifiers modifiers;
        modifiers.factor_health = 2.0f;
        unit->applyModifiers(modifiers);
        unit->getHealthPercent();
        unit->getPositionAhead(5.0f);
        unit->update(0.1f);
        unit->move(0.1f);
        unit->takeDamage(1e9f, Engine::cVector2(0, 0), 0, nullptr);
        if (cTroopCarrier* carrier = unit->getTroopCarrier())
        {
            carrier->activate(0, 0.0f, false);
            carrier->update(0.1f);
        }
    }
    cEnemyBase::resetShotCounters();
    cEnemyManager::resetUnitTables();
    return 0;
}
