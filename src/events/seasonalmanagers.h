// The seasonal events: Halloween 2014 (pumpkins) and New Year 2015 (gifts, paid in two stages).
// Each manager knows its event's state for the current profile, counts what won missions bring
// while a collecting period runs, posts the rewards message once the season is over and pays the
// reward once per profile. The shell owns the managers; the other parts reach them through the
// global accessors below (null when the event's file is missing).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class guiObject;

namespace Engine
{
    class iXML;
}

// What a season pays: stars, coins and six supplies ("autorepairs", "ressurections",
// "securitystrikes", "godhands", "freeze", "level_up_to_max"), in total and per collected unit.
struct sSeasonalReward
{
    float amounts[8] = {};
    float perUnit[8] = {};
    // Pumpkins or gifts the amounts are computed for; set before loading.
    int count = 0;

    // Fills both tables from the "rewards" node of the document (supplies named "supply" + the
    // number counted from firstSupply); left unchanged without the file or the node.
    void loadFrom(const char* file, int firstSupply);
    // Adds the amounts to the balances and supply counts (each sum truncated toward zero).
    void pay() const;
};

struct sHalloweenReward : sSeasonalReward
{
    void load();
};

struct sNewYear2015Reward : sSeasonalReward
{
    void load();
};

// Supplies' profile integers in reward order.
extern const char* const kSeasonalSupplyKeys[6];

// An event date "YYYY-MM-DD hh:mm:ss" as a calendar time (month 0-11, years since 1900); fields
// that cannot be read stay 0.
std::tm parseEventDate(const std::wstring& text);
// Orders calendar times to the second (fields taken as they are).
uint64_t calendarSecondKey(const std::tm& time);
// Seconds from now until the local calendar time (daylight saving left to the system); 0 when
// it is past.
int64_t secondsUntil(const std::tm& localTime);
// The collected units a won mission's result brings: "star_0" for result 5 (replayed), "star_1"
// .. "star_3" for results 2 .. 4; 0 otherwise.
int missionUnitsForResult(const int missionStars[4], int result);

// The notification's text callback: the first "%d" of the looked-up text becomes the number.
void fillCountPlaceholder(guiObject* message, int number);

// A mission won outside a tournament, told to the running seasons through the hook the shell
// installs (the battle does not reach the managers' classes); nothing without a hook.
void tellSeasonsMissionWon(int result, int previousState);
void setSeasonsMissionHook(void (*hook)(int result, int previousState));

// The shell's current screen (1 main menu, 2 mission selection); the managers pay only there.
void setSeasonalModeSource(int (*source)());
int getSeasonalMode();
bool isSeasonalMenuMode();
// "star_0" .. "star_3" of the root's "rewards_mission" (negative ones as 0); untouched without it.
void readSeasonMissionStars(Engine::iXML* root, int stars[4]);
// Raises the season's notification with the number in its text (nothing without the service).
void raiseSeasonalNotice(int kind, int number);

class cHalloween2014Manager
{
public:
    // Reads the profile and the settings of the file's root (which may be null).
    explicit cHalloween2014Manager(Engine::iXML* root = nullptr);
    virtual ~cHalloween2014Manager();
    cHalloween2014Manager(const cHalloween2014Manager&) = delete;
    cHalloween2014Manager& operator=(const cHalloween2014Manager&) = delete;

    // 1 while the local time lies in the collecting period; else 2 when the profile took part,
    // else 0.
    virtual int getEventState() const;
    // Posts the message and pays out once the season is over; the pay-out waits for the main
    // menu or the mission selection.
    virtual void update(float dt);
    // Posts the rewards message (and its pop-up) once per profile, after the season.
    virtual void postRewardsMessage();
    // Pays the reward once per profile, after the season; true when it paid now.
    virtual bool presentRewards();
    // Opens the counting dialog for what was just paid and clears the count it was built from.
    virtual void showPaidRewards();
    // A mission won outside a tournament: while collecting, its medals bring pumpkins and the
    // profile takes part. Returns the pumpkins added.
    virtual int onMissionFinished(int result, int previousState);

    std::tm getEndTime() const { return m_endTime; }
    std::tm getStartTime() const { return m_startTime; }
    int getPumpkinsCount() const { return m_pumpkinsCount; }
    void setPumpkinsCount(int count) { m_pumpkinsCount = count; }
    // Whether the collecting period is over (the reward may be paid).
    bool isSeasonOver() const;

protected:
    int m_pumpkinsCount = 0;
    int m_missionStars[4] = {};
    std::tm m_startTime{};
    std::tm m_endTime{};
    bool m_rewardCheckPending = true;
    bool m_messagePending = true;
    int m_startedValue = 0;

private:
    // The count and the taking part of the open profile; a profile opened later brings its own
    // (and its own rewards message and reward check). Every change is written at once, so the
    // profile left keeps its own.
    void readStoredState();
    void onProfileOpened(std::uint32_t);
};

class cNewYear2015Manager
{
public:
    explicit cNewYear2015Manager(Engine::iXML* root = nullptr);
    virtual ~cNewYear2015Manager();
    cNewYear2015Manager(const cNewYear2015Manager&) = delete;
    cNewYear2015Manager& operator=(const cNewYear2015Manager&) = delete;

    // 1 from "start_time" to "reward_time" and from "start_time_2" to "end_time"; else 2 when the
    // profile took part, else 0.
    virtual int getEventState() const;
    virtual void update(float dt);
    virtual void postRewardsMessage();
    // Pays the current stage once it is over and opens the counting dialog; true when it paid.
    virtual bool presentRewards();
    virtual int onMissionFinished(int result, int previousState);
    // The time-driven pay-out of the first stage.
    void checkTimedRewards();

    // 0 before "start_time", 1 until "reward_time", 2 from then on (to the minute).
    int getTimePhase() const;
    // The end of the current stage: "reward_time" before the first pay-out, "end_time" after.
    std::tm getEndTime() const;
    int getGiftsCount() const { return m_giftsCount; }
    int getRewardStage() const { return m_rewardStage; }
    // Whether the current stage's period is over.
    bool isStageOver() const;

protected:
    int m_rewardStage = 0;
    int m_giftsCount = 0;
    int m_missionStars[4] = {};
    std::tm m_startTime{};
    std::tm m_startTime2{};
    std::tm m_endTime{};
    std::tm m_rewardTime{};
    bool m_rewardCheckPending = true;
    bool m_messagePending = true;
    int m_startedValue = 0;

private:
    // As the Halloween manager's: the count, the stage and the taking part of the open profile.
    void readStoredState();
    void onProfileOpened(std::uint32_t);
};

// The managers, or null while the shell has none; the shell owns them.
cHalloween2014Manager* getHalloween2014Manager();
void setHalloween2014Manager(cHalloween2014Manager* manager);
cNewYear2015Manager* getNewYear2015Manager();
void setNewYear2015Manager(cNewYear2015Manager* manager);
