// A results dialog for the end of a mission ("game/next_mission.xml"): the mission number, the
// scores and the stars count up, the medal earned shows, and four statistic lines (units
// killed, towers built, money spent, money saved) can be revealed one by one with a count-up,
// a sound and a burst. Its buttons lead to the main menu or the mission selector once every
// line is revealed. Nothing in the game opens it yet.
#pragma once

#include "controls/dialog.h"
#include "game/mission/missionresult.h"

#include <memory>
#include <string>
#include <vector>

class cAnimatedText;
class cEmitter;

class cNextMission : public cDialog
{
public:
    enum eWidget
    {
        kMainMenu = 101,
        kMissionSelector = 102,
        kMissionNumber = 105,
        kBronze = 106,
        kSilver = 107,
        kGold = 108,
        kScoreMission = 109,
        kScoreWorld = 110,
        kStarsMission = 111,
        kKilled = 112,
        kKilledCount = 113,
        kBuilt = 114,
        kBuiltCount = 115,
        kSpent = 116,
        kSpentCount = 117,
        kSaved = 118,
        kSavedCount = 119,
    };
    // The reveal stage at which the buttons act.
    static constexpr int kAllRevealed = 4;
    using tCallback = void (*)(int argument);

    cNextMission();
    ~cNextMission() override;

    void setMainMenuCallback(tCallback callback, int argument);
    void setMissionSelectorCallback(tCallback callback, int argument);
    // Stage 0, the statistic lines hidden, the counters at 0, the bursts gone.
    void reset();
    // Fills the dialog from the result: the counters, the medal of the state (2, 3, 4), the
    // share texts.
    void show(int medalState, const sMissionResult& result);
    using cDialog::show;
    // Reveals a statistic line (its label id, its counter counting to the value) unless it is
    // the line revealed last; true when the revealed counter has finished (or there is none).
    bool revealStatistic(int lineId, cAnimatedText* counter, int value);
    void draw() override;
    // The buttons act once every line is revealed; true while a command is pending.
    bool processInput(float dt) override;

    void setRevealStage(int stage) { m_revealStage = stage; }
    int getRevealStage() const { return m_revealStage; }
    cAnimatedText* getCounter(int id) const;
    const std::string& getShareText(int index) const { return m_shareTexts[index == 1 ? 1 : 0]; }
    size_t getEmitterCount() const { return m_emitters.size(); }

private:
    tCallback m_mainMenuCallback = nullptr;
    int m_mainMenuArgument = 0;
    tCallback m_selectorCallback = nullptr;
    int m_selectorArgument = 0;
    // The reveals' bursts: the exploding manager advances them with its other caller-owned
    // emitters; the dialog only draws them.
    std::vector<std::unique_ptr<cEmitter>> m_emitters;
    int m_revealStage = 0;
    sMissionResult m_missionResult;
    std::string m_formats[2];
    std::string m_shareTexts[2];
};
