// Daily rewards: one pack of stars and supplies for each calendar day played in a row. The
// manager asks for the server's date, compares it with the date kept in the profile, decides
// whether today's pack is still to be collected and which one it is, and pays it on collect.
#pragma once

#include "common/countdown.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cTemplateDialog;
class cDailyRewardManager;
namespace zbk
{
    class cServerTime;
    struct sServerTime;
}

// Local notifications of a platform (none on this desktop build).
class cNotificationControl
{
public:
    virtual ~cNotificationControl() = default;
    virtual void schedule(const std::string& id, const std::wstring& text, unsigned seconds) = 0;
    virtual void cancel(const std::string& id) = 0;
    virtual void cancelAll() = 0;
    virtual bool isScheduled(const std::string& id) = 0;
};

// A calendar date read from a server or profile text.
struct sRewardDate
{
    int year = 0;
    int month = 0;
    int day = 0;
};

// Days of the month (1 to 12) of that year, leap years counted; 30 for a month outside 1 to 12.
int daysInMonth(int month, int year);
// Reads "YYYY-MM-DD HH:MM:SS" or its stripped form "YYYYMMDD HHMMSS" (the time part may be
// missing); false for anything else or a date that does not exist. With strip, every '-' and
// ':' is removed from the text in place first.
bool parseServerDate(std::string& text, bool strip, sRewardDate& date);
// True when later is the calendar day after earlier.
bool isNextDay(const sRewardDate& earlier, const sRewardDate& later);

class cDailyRewardManager
{
public:
    // One pack: index 0 stars, 1 to 6 the supply kinds.
    using tPack = std::array<uint16_t, 7>;
    // Opens the reward dialog for the manager (the dialog's own module installs it); the dialog
    // returned is shown and deletes itself on close.
    using tDialogOpener = cTemplateDialog* (*)(cDailyRewardManager& manager);

    // Reads the packs and settings of "mainmenu/daily_reward.xml" (a missing or damaged file
    // gives no packs: no reward is ever due), and listens to the online services' server-time
    // client when the services run.
    cDailyRewardManager();
    ~cDailyRewardManager();
    cDailyRewardManager(const cDailyRewardManager&) = delete;
    cDailyRewardManager& operator=(const cDailyRewardManager&) = delete;

    static void setDialogOpener(tDialogOpener opener);

    // One frame in that application mode (0 splash, 1 main menu, 2 selection, 3 mission, ...).
    void update(float dt, int appMode);
    // The server's date-time text "YYYY-MM-DD HH:MM:SS": decides today's pack from the stored
    // date; while a decided pack is owed (not collected yet) a later text decides nothing.
    void onServerTime(const std::string& text);
    // The server-time client's answer: its "utc_time" decides as above.
    void onServerTimeReply(const zbk::sServerTime& time);
    // The first time without a connection, tells the player once; otherwise asks the server-time
    // client for the server's date when it is ready (configured), and waits the request timeout
    // before the next request.
    void requestServerTime();
    // Pays today's owed pack into the profile and stores its day with it, in one save; with no
    // pack owed (collected already) it pays nothing.
    void collectReward();
    void refreshMultiplier();
    // Test operation: passes the day after the stored date as the server's answer.
    void advanceDay();
    // Starts the store purchase of the permanent bonus.
    void buyPermanentBonus();

    uint16_t getDayPackNumber() const { return m_dayPack; }
    bool isRewardPending() const { return m_rewardPending; }
    bool isServerTimeReceived() const { return m_serverTimeReceived; }
    size_t getPackCount() const { return m_packs.size(); }
    const tPack& getPack(size_t index) const { return m_packs[index]; }
    float getMultiplier() const { return m_multiplier; }
    const std::string& getPurchaseKey() const { return m_purchaseKey; }

    bool m_dialogOpen = false;

private:
    void load();
    // Exactly one listener of this manager on the client's time listeners.
    void listenTo(zbk::cServerTime& client);

    std::vector<tPack> m_packs;
    float m_multiplier = 1.0f;
    std::string m_purchaseKey;
    float m_bonusCoefficient = 1.0f;
    uint16_t m_dayPack = 0;
    std::wstring m_reminderText;
    std::string m_reminderId;
    unsigned m_reminderInterval = 86400;
    std::map<int, std::string> m_supplyKeys;
    bool m_rewardPending = false;
    // The server's date of a reward still to be collected: stored with the reward it pays, so a
    // game that ends before the collect owes the reward again at the next start that day.
    std::string m_owedDate;
    // The reward dialog was opened and its pack not collected yet.
    bool m_rewardDialogOpen = false;
    bool m_serverTimeReceived = false;
    cCountDown m_requestTimer{500.0f};
    bool m_noInternetShown = false;
    // Held while the manager lives: a dialog that outlives it no longer reaches it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
