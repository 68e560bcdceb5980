// The main timed promotion ("bonusaction"): a percentage bonus on purchases that first starts
// after a number of finished missions, runs for a while, then comes back after a random pause;
// once per profile the server's clock may start it until a fixed end date.
#pragma once

#include "actions/bonusactionbase.h"
#include "events/realtimecountdown.h"

#include <ctime>
#include <set>
#include <string>

class guiObject;
class guiText;
namespace zbk
{
    class cServerTime;
    struct sServerTime;
}

class cBonusAction : public cBonusActionBase
{
public:
    cBonusAction();
    ~cBonusAction() override;

    void load(Engine::iXML* entry) override;
    // Subscribes to the server's clock when it can, then checks.
    void update(float dt) override;
    void start() override;
    void stop() override;
    void check() override;
    // Nothing is written while the action waits for its first start.
    void save() override;
    void restore() override;
    float getPercent() const override { return m_percent; }

    // Subscribes once to the ready "servertime" client, while the New Year 2015 event exists.
    void connectServerTime();
    // The once-per-profile start lasting until the end date.
    void onServerTime(const zbk::sServerTime& time);
    void onServerTimeError(const int& requestType, const int& code, const std::string& message);

    bool isWaitingForFirstStart() const { return m_waitingForFirstStart; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }
    float getTime() const { return m_time; }
    float getMinStartDelay() const { return m_minStartDelay; }
    float getMaxStartDelay() const { return m_maxStartDelay; }
    int getFirstStartAfterLevel() const { return m_firstStartAfterLevel; }
    const std::tm& getEndDate() const { return m_endDate; }
    bool isSubscribed() const { return m_serverTime != nullptr; }
    // The percent as the texts show it (30, 12.5).
    const std::wstring& getPercentText() const { return m_percentText; }

private:
    cRealTimeCountDown m_countdown{0.0f};
    float m_minStartDelay = 86400.0f;
    float m_maxStartDelay = 518400.0f;
    float m_time = 86400.0f;
    float m_percent = 0.0f;
    std::wstring m_percentText;
    int m_firstStartAfterLevel = 5;
    bool m_waitingForFirstStart = true;
    std::tm m_endDate{};
    zbk::cServerTime* m_serverTime = nullptr;
    // The profiles (by name) whose after-update start this run has made: once per profile and run.
    std::set<std::string> m_startedAfterUpdate;
};

// The control's layout text with the time left in its first "%s" and, after it, the percent in
// its first "%d"; a layout text without "%s" is shown unchanged. Each control fills its own
// layout's text, so the pop-up and the message row keep their own wording. Nothing without a
// control or an action.
void fillBonusActionText(guiText* control, const cBonusAction* action);
// The notices' text callback: the bonus action of the process's manager fills the message.
void fillBonusActionNotice(guiObject* message, int actionKind);
// Calendar days from one date to the other (year, month 1-12 and day of the records; leap years
// counted), times 86400; negative when "to" comes first.
int daysBetween(const std::tm& from, const std::tm& to);
