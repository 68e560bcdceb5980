// cFreeMoneyEventInfo: a free bonus of the message centre. Its reward and cool-down come from
// "bank/free_page.xml"; once taken it stays done until the cool-down on the wall clock is over,
// across restarts through the "finish_time" it saves.
#pragma once

#include "events/eventinfo.h"
#include "events/realtimecountdown.h"

class cActionForEvent;
namespace Engine
{
    class iXML;
}

class cFreeMoneyEventInfo : public cEventInfo
{
public:
    // A new record of that name with the settings of its "free_actions" element.
    explicit cFreeMoneyEventInfo(const std::string& uniqueName);
    // A record from the events file: a done one continues its cool-down from "finish_time".
    explicit cFreeMoneyEventInfo(Engine::iXML* element);

    // The base attributes, then "finish_time" (whole seconds since 1970).
    void save(Engine::cXML* element) override;
    // A done record whose cool-down is over becomes new again.
    void update(float dt) override;
    bool hasUpdate() const override { return true; }
    // Takes the bonus: done, the cool-down starts, the reward is paid and reported.
    void markDone() override;

    // The amount to pay now: while a sharing challenge runs, the amount it gives this bonus.
    int getAmount() const;
    // The name of the action the record stands for: its unique name.
    const std::string& getActionName() const { return m_uniqueName; }
    // The record's element in the settings of a section: "free_page" ("bank/free_page.xml",
    // under "free_actions") or "message" ("message_center/message_center.xml", under
    // "messages"); null for another section or when the file or element is missing.
    Engine::iXML* findConfigNode(const std::string& section) const;
    // The handler of the record's row ("watchpromo" and "moreourgames" have one), carrying the
    // record's id; null for another name. The caller owns it.
    cActionForEvent* createAction() const;

    // 0 none, 1 stars, 2 coins.
    int32_t m_rewardType = 0;
    int32_t m_amount = 0;
    cRealTimeCountDown m_countdown{0.0f};
    // Seconds ("coldown" is in hours).
    float m_cooldown = 0.0f;

private:
    void readSettings();
};
