// The share-with-friends challenge ("shareWithFriends"): within the configured hours the player
// takes the free bonuses it lists, each paying the challenge's amount meanwhile; all of them in
// time pay the challenge's stars, running out of time ends it without. Its settings are
// "share_with_friends" of "game/default_events.xml"; the events file keeps its "finish_time".
#pragma once

#include "events/eventinfo.h"
#include "events/realtimecountdown.h"

#include <map>
#include <memory>
#include <string>

class cShareWithFriendsDialog;

class cShareWithFriendsEvent : public cEventInfo
{
public:
    // The challenge's unique name.
    static const char* const kName;

    // A new challenge: its settings read, its time started, and its listed bonuses offered again
    // (a done one reset, any other posted as changed).
    cShareWithFriendsEvent();
    // A challenge of the events file: its settings read, its time running to "finish_time" (a
    // missing or unreadable one leaves no time).
    explicit cShareWithFriendsEvent(Engine::iXML* element);
    ~cShareWithFriendsEvent() override;

    // The base attributes, then "finish_time" (whole seconds since 1970).
    void save(Engine::cXML* element) override;
    // Done once every listed bonus that exists is taken in time, or at once when the time is up.
    void update(float dt) override;
    bool hasUpdate() const override { return true; }
    // Done; the listed bonuses not taken are posted as changed (their amounts change back); the
    // stars are paid only while time is left.
    void markDone() override;

    // Reads the settings and starts the time; a repeated name keeps its last amount.
    void loadSettings();
    // Opens the share dialog, made on first use. Defined with the actions.
    void showShareDialog();
    // The dialog once made, else null.
    cShareWithFriendsDialog* getShareDialog() const { return m_dialog.get(); }
    std::wstring getTimeLeftText() const { return m_countDown.getTimeLeftText(); }
    float getTimeLeft() const { return m_countDown.getTimeLeft(); }
    int getReward() const { return m_reward; }
    // The "shareWithFriends" element under "messages", or null.
    Engine::iXML* getMessageLayout() const;

    // The amount a listed bonus pays while the challenge runs, by its unique name.
    std::map<std::string, int> m_targets;
    int m_reward = 0;
    cRealTimeCountDown m_countDown{0.0f};

private:
    // The dialog's type lives with the actions: whoever makes it gives the way to delete it.
    std::unique_ptr<cShareWithFriendsDialog, void (*)(cShareWithFriendsDialog*)> m_dialog{nullptr, nullptr};
};

// The store's running (not done) challenge, or null.
cShareWithFriendsEvent* findRunningShareWithFriendsEvent();
