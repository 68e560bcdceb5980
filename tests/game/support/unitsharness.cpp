// The units' headless harness (see unitsharness.h).
#include "unitsharness.h"

#include "gamestatekit.h"

#include "common/appsettings.h"
#include "common/gamesoundmanager.h"
#include "common/shellaccess.h"
#include "controls/floatingtext.h"
#include "controls/notification.h"
#include "events/eventsstore.h"
#include "game/constructions/constructionsmanager.h"
#include "game/dissolvingmanager.h"
#include "game/enemies/enemymanager.h"
#include "game/world.h"

#include "sound/soundmanager.h"
#include "soundfiles.h"

#include "random.h"
#include "textencoding.h"

#include <algorithm>

namespace unitstest
{
    // Gives only the point elements, in the order of the vector; the caller wraps them in a path
    // element with its id.
    std::string roadPoints(const std::vector<Engine::cVector2>& points)
    {
        std::string out;
        for (const Engine::cVector2& p : points)
            out += "<p point=\"" + std::to_string(p.x) + " " + std::to_string(p.y) + "\"/>";
        return out;
    }

    const std::vector<std::string>& unitEffectNames()
    {
        static const std::vector<std::string> names = {
            "hit_soldier", "hit_tecnics", "hit_tecnics_without_pause", "hit_air", "enemy_in_fire", "enemy_smoke",
            "exploding_soldier", "exploding_technics", "exploding_technics_without_pause", "exploding_planes",
            "box_hit", "box_exploding",
        };
        return names;
    }

    // The names also choose the file: start() gives those beginning with "unit_", and
    // christmas_track_start, the looped wave. A name such as explode_unit_air does not begin that
    // way and gets a record without a file.
    const std::vector<std::string>& unitSoundNames()
    {
        static const std::vector<std::string> names = {
            "lost_life", "explode_unit_soldier", "explode_unit_soldier_bonus0", "explode_unit_ground", "explode_unit_moto_bonus",
            "explode_unit_tank_light_bonus", "explode_unit_tank_heavy_bonus", "explode_unit_truck_bonus", "explode_unit_air",
            "explode_unit_fighter_bonus", "explode_unit_bomber_bonus", "explode_unit_prize_box", "ras_god_killsolders",
            "ras_god_technika", "ras_god_loose", "unit_soldier_step", "unit_moto_engine", "unit_tank_light_engine",
            "unit_tank_heavy_engine", "unit_sau_engine", "unit_machine_engine_2", "unit_aircraft_engine_1", "unit_aircraft_engine_4",
            "christmas_track_start", "fire_unit_tank_hit",
        };
        return names;
    }

    UnitsTest::UnitsTest() = default;
    UnitsTest::~UnitsTest() = default;

    void UnitsTest::SetUp()
    {
        EffectsTest::SetUp();
        // A fixed seed and the test's own clock make random choices and times repeat from run to
        // run.
        Engine::srand15(kSeed);
        Engine::setClock(&m_clock);
    }

    // Takes down what start() built, roughly in reverse. Each global pointer is cleared before its
    // object is freed, so nothing can reach a dead object through it. Resetting an empty
    // unique_ptr does nothing, so this also works after a start() that stopped early.
    void UnitsTest::TearDown()
    {
        setRunningMission(nullptr);
        // The enemy manager was built on the game's world and pan zoom, so it has to go before
        // m_game.
        m_enemies.reset();
        m_remains.reset();
        m_game.reset();
        m_constructions.reset();
        // The unit tables are static and outlive the manager; without this the next test could
        // meet the units of this one.
        cEnemyManager::resetUnitTables();
        m_floatingText.reset();
        setGameSoundManager(nullptr);
        m_sounds.reset();
        m_audio.reset();
        setEventsStore(nullptr);
        m_events.reset();
        setNotification(nullptr);
        m_notification.reset();
        gamestatetest::endGameState(m_state);
        resetAppSettings();
        resetWorldSize();
        EffectsTest::TearDown();
    }

    // Writes all data files first, then starts the effects, the state, the sounds and the battle,
    // which read them. A failed ASSERT returns from here only, leaving the managers null, so a
    // test should not step after it.
    void UnitsTest::start(const sFixture& fixture)
    {
        // One small effect file serves every name.
        writeEffect("particles/unit.ember", effectstest::squareEffect(gfxtest::kRed, 10));
        std::string records;
        // A copy, because the fixture's own effects are added and the shared static list must stay
        // as it is.
        std::vector<std::string> effects = unitEffectNames();
        effects.insert(effects.end(), fixture.effects.begin(), fixture.effects.end());
        for (const std::string& name : effects)
            records += "<e name=\"" + name + "\" filename=\"particles/unit.ember\"/>";
        writeCatalogue(records);

        // Engine loops play a 2 s file, tracked (capped) so that the manager holds its instance.
        writeData("sounds/loop.wav", soundtest::wave16(1, 44100, 88200));
        std::string sounds;
        for (const std::string& name : unitSoundNames())
        {
            const bool loop = name.compare(0, 5, "unit_") == 0 || name == "christmas_track_start";
            sounds += "<s name=\"" + name + "\"" + (loop ? " filename=\"sounds/loop.wav\" max_count=\"3\"" : "") + "/>";
        }
        writeData("sounds/soundmanager.xml", "<soundmanager><sounds>" + sounds + fixture.sounds + "</sounds></soundmanager>");
        // The only world listed below has number 0, so neither holiday setting, both 99, names it.
        writeData("common/app_settings.xml", "<app_settings><common_settings " + fixture.appSettings +
                                                "/><worlds_settings APP_SETTINGS_HOLIDAY_3_WORLD=\"99\" APP_SETTINGS_HOLIDAY_4_WORLD=\"99\"/></app_settings>");

        writeData("game/worlds.xml", "<d world_size=\"1024 768\"><worlds><w world_number=\"0\" holiday_world=\"" + std::to_string(fixture.holidayKind) + "\" path=\"game/w0.xml\" "
                                     "units_path=\"game/units_0.xml\"><title string=\"First\"/></w></worlds>" + fixture.worldsChildren + "</d>");
        writeData("game/game_configs.xml", "<c><worlds><w world_number=\"0\"><r first_mission=\"0\" last_mission=\"0\"/></w></worlds></c>");
        writeData("game/w0.xml", "<m><mission money_start=\"" + std::to_string(fixture.money) + "\" lives=\"" + std::to_string(fixture.lives) +
                                     "\"><background rect=\"0,0,1024,768\" box_exploding_pos=\"950 360\" " + fixture.backgroundAttributes + "><pathes>" + fixture.paths +
                                     "</pathes>" + fixture.backgroundChildren + "</background></mission></m>");
        // A whole unitsFile replaces the wrapped list, and fixture.units is then ignored.
        writeData("game/units_0.xml", fixture.unitsFile.empty() ? "<units_file><units>" + fixture.units + "</units></units_file>" : fixture.unitsFile);
        if (!fixture.dissolvings.empty())
            writeData("game/dissolvings.xml", fixture.dissolvings);

        EffectsTest::start();
        readAppSettings();
        resetWorldSize();
        m_state = std::make_unique<cGameState>();
        // The state is made global before load() runs. Lives and money are set after it, so that
        // the fixture's values stand whatever was loaded.
        setGameState(m_state.get());
        m_state->load();
        m_state->setCurrentWorld(0);
        m_state->setLives(fixture.lives);
        m_state->setGameMoney(fixture.money);

        m_notification = std::make_unique<cNotification>();
        setNotification(m_notification.get());
        m_events = std::make_unique<cEventsStore>();
        setEventsStore(m_events.get());
        m_audio = std::make_unique<Engine::cSoundManager>();
        m_sounds = std::make_unique<cGameSoundManager>();
        setGameSoundManager(m_sounds.get());
        // The observer gets this fixture as its context, which onSound() casts back; sounds are
        // logged the moment they play, not at the end of the frame.
        m_sounds->setPlayObserver(&UnitsTest::onSound, this);

        m_game = std::make_unique<cHarnessGame>();
        // The world is loaded while still held here; after the move this pointer is null and the
        // world is reached through m_game.
        auto world = std::make_unique<cWorld>();
        ASSERT_TRUE(world->selectWorld(0));
        ASSERT_TRUE(world->loadMission(0));
        m_game->setWorld(std::move(world));
        m_floatingText = std::make_unique<cFloatingText>();
        m_game->setFloatingText(m_floatingText.get());
        setRunningMission(m_game.get());

        // The managers in the battle's creation order.
        cEnemyManager::resetUnitTables();
        // The game receives plain pointers to the managers; the fixture keeps owning them.
        m_remains = std::make_unique<cDissolvingManager>();
        m_game->setDissolvingManager(m_remains.get());
        m_enemies = std::make_unique<cEnemyManager>(m_game->getWorld(), m_game->getPanZoom());
        m_game->setEnemyManager(m_enemies.get());
        m_constructions = std::make_unique<cConstructionsManager>();
        m_game->setConstructionsManager(m_constructions.get());
        m_constructions->loadFromWorld(*m_game->getWorld());

        // The starting values are the baseline, so the first step logs only what changed since
        // start().
        m_lastMoney = m_state->getGameMoney();
        m_lastLives = m_state->getLives();
    }

    void UnitsTest::step(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The clock moves before anything is updated, so code that reads it and code that is
            // given dt agree on the frame: a dt of 0.5 adds 500000 microseconds.
            m_clock.advanceMicroseconds(static_cast<uint64_t>(dt * 1e6f));
            pump();
            m_input->update();
            updatePointers();
            m_manager->updateAll(dt);
            // Faded texts leave from the front: the ones already logged move up.
            const size_t before = m_floatingText->getEntries().size();
            m_floatingText->update(dt);
            // With 5 texts all logged and 2 faded, the mark drops to 3, and collect() logs from
            // index 3 on. The min stops the unsigned mark at 0. This must come before the managers
            // add new texts, which would hide how many left.
            m_seenTexts -= std::min(m_seenTexts, before - m_floatingText->getEntries().size());
            // The battle's update order: towers, dissolving, enemies, bullets, interceptors,
            // constructions, base upgrades, world.
            m_remains->update(dt);
            // Of that order only dissolving and enemies run here; the constructions are loaded but
            // not stepped.
            m_enemies->update(dt);
            m_sounds->update(dt);
            collect();
        }
    }

    // Within a frame the lines come as effects, texts, money, lives, whatever the real order was;
    // only sounds are logged as they happen. Several money changes in one frame give one line with
    // the last amount, and a change that is undone gives none.
    void UnitsTest::collect()
    {
        noteEffects();
        const auto& entries = m_floatingText->getEntries();
        size_t index = 0;
        for (const auto& entry : entries)
            if (index++ >= m_seenTexts)
                m_log.push_back("text " + Engine::wideToUtf8(entry.m_text));
        m_seenTexts = entries.size();
        if (m_state->getGameMoney() != m_lastMoney)
        {
            m_lastMoney = m_state->getGameMoney();
            m_log.push_back("money " + std::to_string(m_lastMoney));
        }
        if (m_state->getLives() != m_lastLives)
        {
            m_lastLives = m_state->getLives();
            m_log.push_back("lives " + std::to_string(m_lastLives));
        }
    }

    // Runs at each sound and at each frame's end without logging an explosion twice, since the
    // list of seen ones is replaced every time. Old pointers are only compared, never followed, as
    // their emitters may be gone.
    void UnitsTest::noteEffects()
    {
        // Explosions the manager keeps: the ones not seen at the previous note are new.
        std::vector<const cEmitter*> now(m_manager->getExplosions().begin(), m_manager->getExplosions().end());
        for (const cEmitter* emitter : now)
            if (std::find(m_seenExplosions.begin(), m_seenExplosions.end(), emitter) == m_seenExplosions.end())
                m_log.push_back("effect " + emitter->getName());
        m_seenExplosions = now;
    }

    // Matches at the start of the line only and keeps the log's order; an empty prefix returns the
    // whole log.
    std::vector<std::string> UnitsTest::logOf(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : m_log)
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        return out;
    }

    void UnitsTest::onSound(void* context, const std::string& name, bool /*loop*/)
    {
        auto* self = static_cast<UnitsTest*>(context);
        // Effects shown before the sound come first in the log.
        self->noteEffects();
        // Money and lives are not checked here, so a reward paid before its sound still appears
        // after it in the log.
        self->m_log.push_back("sound " + name);
    }
}
