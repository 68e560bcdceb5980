// Fuzzes the battle overlays' readers: the bytes are at once the health-bar layout, the battle
// panel's layout, the wave number's digits file, a splash's sign file, the info string's layout
// and glyph mask, and the panel's save record. Each is driven through frames, drawing and its edge calls; nothing may crash or hang.
#include "fuzzfolders.h"
#include "bytefile.h"

#include "common/gamestate.h"
#include "file/filemanagerimpl.h"
#include "game/healthbar.h"
#include "game/infostring.h"
#include "game/statistic.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "gfx/gfxrenderer.h"
#include "resource/resourcemanager.h"
#include "textencoding.h"
#include "xml/appdirectory.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{
    const std::string& appFolder()
    {
        static const std::string s_app = fuzzfolders::makeAppWithTexture("fuzz-battle-overlays");
        return s_app;
    }

    void driveBars()
    {
        cHealthBar bars;
        for (int bar = 0; bar < cHealthBar::kBarCount; ++bar)
            for (float fraction : {0.5f, -1.0f, 3.0f})
                bars.drawBar(static_cast<cHealthBar::eBar>(bar), Engine::cVector2(100.5f, -3.0f), fraction);
        bars.drawHealth(cHealthBar::kEnemyBar, Engine::cVector2(1e30f, 5), 99.0f);
        bars.drawReload(Engine::cVector2(10, 10), 0.25f);
        sTowerBars tower;
        tower.isHero = true;
        tower.showUpgradeIcon = true;
        tower.hasCommander = true;
        tower.repairPrice = 5;
        tower.healthPercent = 30.0f;
        tower.experience = 5.0f;
        tower.experienceStart = 5.0f;
        tower.experienceEnd = 5.0f;
        for (bool atEnd : {false, true})
        {
            tower.atTreeEnd = atEnd;
            bars.drawTowerParts(tower, true);
        }
        bars.getExperienceMaxAnchor();
    }

    void drivePanel(cGameState& state, const uint8_t* data, size_t size)
    {
        cStatistic statistic;
        statistic.setWave(3, 10);
        statistic.startMoneyPulse(true, 2.0f, 4, 3.0f);
        for (int lives : {60, 20, 8, 0, 30})
        {
            state.setLives(lives);
            state.setGameMoney(lives * 7);
            statistic.update(0.3f);
            statistic.draw();
        }
        statistic.setLivesVisible(false);
        statistic.startMoneyPulse(false, 0.0f, 0, 0.0f);
        fuzztest::cByteFile record(data, size);
        statistic.load(&record);
        statistic.refresh();
        // Writing goes nowhere (the byte file takes no writes); the record is only formed.
        statistic.save(&record);
    }

    void driveWaveNumbers()
    {
        cWaveInfoEffect digits("game/digits.xml");
        for (int wave : {12, -7, 2147483647})
        {
            digits.start(wave);
            for (int frame = 0; frame < 8; ++frame)
            {
                digits.update(frame == 0 ? 0.0f : 0.4f);
                digits.draw();
            }
        }
        cInfoString info;
        info.setNumber(42);
        info.setText("%s", "0123456789 x");
        for (int frame = 0; frame < 40; ++frame)
        {
            info.update(0.1f);
            info.draw();
        }
        cWaveSplash splash("game/sign.xml");
        splash.start();
        for (int frame = 0; frame < 8; ++frame)
        {
            splash.update(frame == 0 ? 0.0f : 0.4f);
            splash.draw();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& app = appFolder();
    for (const char* name : {"game/healthbar.xml", "game/statistic.xml", "game/digits.xml", "game/sign.xml", "game/infostring.xml",
                             "game/infostring_digits.mask"})
        fuzzfolders::writeBytes(app + "data/" + name, data, size);
    Engine::cFileManager files(Engine::utf8ToWide(app), "pack", Engine::readApplicationDirectory);
    Engine::cResourceManager resources;
    // One game state for the whole run (it reads its files once, when made).
    static cGameState* s_state = nullptr;
    if (!s_state)
    {
        s_state = new cGameState();
        setGameState(s_state);
    }
    driveBars();
    drivePanel(*s_state, data, size);
    driveWaveNumbers();
    gfxRenderer::destroyInstance();
    return 0;
}
