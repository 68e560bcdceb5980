// Fuzzes the tournament wave generator's reader: the bytes are its tuning file. The generator
// then fills a template with every placeholder over a spread of wave indexes (and the bytes
// themselves as a template), and derives following waves. Nothing may crash or hang.
#include "game/enemies/enemymanager.h"
#include "game/wave.h"
#include "tournament/tournamentwavegenerator.h"

#include "random.h"
#include "xml/xml.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
    const char* const kUnits = "<units><soldier internal_id=\"0\"/><motorcycle internal_id=\"1\"/><tank_light internal_id=\"2\"/>"
                               "<tank_heavy internal_id=\"3\"/><sau internal_id=\"4\"/><fighter internal_id=\"6\"/></units>";
    const char* const kTemplate =
        "<wave><enemies>"
        "<e random=\"1\" enemy_id=\"%\" path_id=\"%\" count=\"%\" delta_time=\"%\" factor_health=\"%\"/>"
        "<e random=\"2\" enemy_id=\"%\" path_id=\"%\" count=\"%\" delta_time=\"%\" factor_health=\"%\" factor_money=\"3\"/>"
        "<e random=\"3\" enemy_id=\"soldier\" path_id=\"%\" count=\"%\" delta_time=\"%\" factor_health=\"%\"/>"
        "<e random=\"9\" enemy_id=\"unknown\" count=\"%\"/>"
        "</enemies></wave>";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Engine::cXML units(kUnits, std::strlen(kUnits));
    cEnemyManager::setUnitsNode(&units);
    Engine::srand15(static_cast<unsigned>(size) + 1);

    cTournamentWaveGenerator generator;
    Engine::cXML tuning(data, size);
    generator.loadSettings(&tuning);
    for (int index : {-3, 0, 1, 20, 21, 29, 30, 1000})
    {
        Engine::cXML wave(kTemplate, std::strlen(kTemplate));
        generator.fillWaveTemplate(&wave, index);
        // The template keeps its four entries, filled or not.
        Engine::iXML* enemies = nullptr;
        if (!wave.getChild("enemies", enemies) || !enemies || enemies->getChildCount() != 4)
            std::abort();
    }
    // The bytes as a template too.
    generator.fillWaveTemplate(&tuning, static_cast<int>(size % 40));

    cWave source;
    sWaveEntry entry;
    entry.unitId = 0;
    entry.initialCount = static_cast<unsigned>(size % 7);
    entry.interval = 1.5f;
    source.getEntries().push_back(entry);
    auto next = generator.makeNextWave(source);
    for (int i = 0; i < 4; ++i)
        next = generator.makeNextWave(*next);
    if (next->getEntries().size() != 1)
        std::abort();
    return 0;
}
