// cReminder: the player's reminder, which on request hands over a gift of stars through the
// message centre (a receive-stars record posted to the events store) and gives a random
// reminder text of "common/messages.xml". Its settings come from "common/reminder.xml", whose
// document the creator opens, hands to the constructor and releases.
#pragma once

#include "events/realtimecountdown.h"

#include <string>

namespace Engine
{
    class iXML;
}

class cReminder
{
public:
    // Empty text, the countdown not started, then load (a null node reads nothing).
    explicit cReminder(Engine::iXML* document);
    virtual ~cReminder() = default;

    // Gives the gift when one was asked for; otherwise restarts the two-minute countdown each
    // time it runs out.
    virtual void update(float dt);
    // The localised text of "starsevent0" to "starsevent3", one at random.
    virtual void getMessageText(std::wstring& out);
    // Posts a receive-stars record of the configured stars as new, and restarts the countdown.
    virtual void giveGift();
    // Reads the "event" child: "string" (a string-table key), "startup_period" and "stars".
    virtual void load(Engine::iXML* document);

    // Asks the next update to give the gift; nothing on this platform asks for one.
    static void requestGift();
    static bool isGiftRequested();

    const std::wstring& getText() const { return m_text; }
    int getStars() const { return m_stars; }
    const cRealTimeCountDown& getCountdown() const { return m_countdown; }

private:
    std::wstring m_text;
    cRealTimeCountDown m_countdown{0.0f};
    int m_startupPeriod = 0;
    int m_stars = 0;
};

// The reminder the shell created, or null.
cReminder* getReminder();
// Installs the reminder (null when it is deleted); the shell owns it.
void setReminder(cReminder* reminder);
