// The units' headless harness: a bare running battle (cGame) holding the units' managers in the
// battle's creation and update order, on a fixture world of one mission written into the case's
// data folder, a new game state in the case's folders, XML fixtures from text, the manual clock,
// the random generator seeded, fixed frame steps, and a log of the effects, sounds, floating
// texts, money and lives read from the real managers. Every units issue extends it.
#pragma once

#include "effectstestkit.h"

#include "game/game.h"

#include <memory>
#include <string>
#include <vector>

class cConstructionsManager;
class cDissolvingManager;
class cEnemyManager;
class cGameSoundManager;
class cNotification;
class cEventsStore;
class cEmitter;

namespace Engine
{
    class cSoundManager;
}

namespace unitstest
{
    // A road's points as the world files give them: "<p point="x y"/>" each.
    std::string roadPoints(const std::vector<Engine::cVector2>& points);

    // What the fixture world holds; tests change it before start.
    struct sFixture
    {
        // Children of the units file's "units" element...
        std::string units;
        // ...or the whole units file (a default content file), when not empty.
        std::string unitsFile;
        // "game/dissolvings.xml", when not empty.
        std::string dissolvings;
        // "pathes" children (each "<path id=... base_index=...>points</path>").
        std::string paths;
        // Further children of the mission's "background" element (crossroads, bridges).
        std::string backgroundChildren;
        // Further attributes of that element (a tower places mask), and further children of
        // the worlds file's root (the cell size).
        std::string backgroundAttributes;
        std::string worldsChildren;
        int lives = 20;
        // The world's "holiday_world" kind.
        int holidayKind = 0;
        int money = 100;
        // Attributes of "common_settings" in "common/app_settings.xml" (no world is a holiday
        // world of its own).
        std::string appSettings = "APP_SETTINGS_GOD_HAND_POWER=\"1000\" APP_SETTINGS_REST_HEALTH_FOR_SMOKE=\"0.3\" "
                                  "APP_SETTINGS_SECURE_STRIKE_POWER=\"1000\" APP_SETTINGS_HOLIDAY_4_PRIZE_BOX_COUNT=\"4\" "
                                  "APP_SETTINGS_SPLINE_PARAMETERS_COUNT=\"10\"";
        // Extra named sounds ("<s name=...>" elements inside "sounds") beside the ones every
        // unit plays.
        std::string sounds;
        // Extra effect names beside the ones every unit shows.
        std::vector<std::string> effects;
    };

    // The mission screen with its units' managers set by the harness.
    class cHarnessGame : public cGame
    {
    public:
        void setDissolvingManager(cDissolvingManager* manager) { m_dissolvingManager = manager; }
        void setEnemyManager(cEnemyManager* manager) { m_enemyManager = manager; }
        void setConstructionsManager(cConstructionsManager* manager) { m_constructionsManager = manager; }
        void setFloatingText(cFloatingText* text) { m_floatingText = text; }
        void setTowersManager(cTowersManager* manager) { m_towersManager = manager; }
        void setBulletsManager(cBulletsManager* manager) { m_bulletsManager = manager; }
        void setInterceptorsManager(cInterceptorsManager* manager) { m_interceptorsManager = manager; }
        void setBaseUpgradesManager(cBaseUpgradesManager* manager) { m_baseUpgradesManager = manager; }
        void setStatistic(cStatistic* statistic) { m_statistic = statistic; }
    };

    class UnitsTest : public effectstest::EffectsTest
    {
    protected:
        static constexpr unsigned kSeed = 1234;
        static constexpr float kStep = 1.0f / 60.0f;

        UnitsTest();
        ~UnitsTest() override;

        void SetUp() override;
        void TearDown() override;

        // Writes the fixture's files, starts the scene, the effects, the sounds, the game state
        // (lives and money of the fixture), the notifications, the events store, the world of
        // the fixture's mission, and the battle with its managers as the running mission.
        void start(const sFixture& fixture);

        // Frames of the battle at the fixed step: the clock, pending input events and the
        // pointers, the effects, the managers in the battle's update order, the floating texts
        // and the sounds; the log follows.
        void step(int frames = 1, float dt = kStep);
        // Steps until the predicate holds or the frames run out; true when it held.
        template <typename Predicate>
        bool stepUntil(Predicate predicate, int maxFrames)
        {
            for (int i = 0; i < maxFrames; ++i)
            {
                if (predicate())
                    return true;
                step();
            }
            return predicate();
        }

        // Lines of the log so far: "effect NAME", "sound NAME", "text TEXT", "money N", "lives N".
        const std::vector<std::string>& log() const { return m_log; }
        // The log's lines that start with the prefix, in order.
        std::vector<std::string> logOf(const std::string& prefix) const;
        void clearLog() { m_log.clear(); }
        // Notes the effects, money and lives changed outside a step (a direct call of a test).
        void collect();

        cHarnessGame& game() { return *m_game; }
        cWorld& world() { return *m_game->getWorld(); }
        cGameState& state() { return *m_state; }
        cConstructionsManager& constructions() { return *m_constructions; }
        cEnemyManager& enemies() { return *m_enemies; }
        cDissolvingManager& remains() { return *m_remains; }

        std::unique_ptr<cHarnessGame> m_game;
        std::unique_ptr<cDissolvingManager> m_remains;
        std::unique_ptr<cEnemyManager> m_enemies;
        std::unique_ptr<cConstructionsManager> m_constructions;
        std::unique_ptr<cFloatingText> m_floatingText;
        // The engine's sounds on OpenAL's null driver; the units' engine loops have a file, the
        // other names none.
        std::unique_ptr<Engine::cSoundManager> m_audio;
        std::unique_ptr<cGameSoundManager> m_sounds;
        std::unique_ptr<cNotification> m_notification;
        std::unique_ptr<cEventsStore> m_events;

    private:
        static void onSound(void* context, const std::string& name, bool loop);
        void noteEffects();

        std::vector<std::string> m_log;
        std::vector<const cEmitter*> m_seenExplosions;
        size_t m_seenTexts = 0;
        int m_lastMoney = 0;
        int m_lastLives = 0;
    };

    // The effect names every unit may show, and the sound names every unit may play.
    const std::vector<std::string>& unitEffectNames();
    const std::vector<std::string>& unitSoundNames();
}
