// cMopubManager: the front to rewarded video advertisements. The desktop has no video provider:
// a video is always ready and always counts as watched, and the reward of
// "common/mopub_manager.xml" is paid. Nothing in the program creates it, so the video-ad buttons
// stay inactive; a shell that wants rewarded videos creates it once.
#pragma once

#include "singleton.h"

#include <string>

class cMopubManager : public Engine::cSingleton<cMopubManager>
{
public:
    // Reads "currency", "count_reward" and "count_lives" from the file's root element; a file
    // without "currency" leaves no reward kind, a missing file keeps every default.
    cMopubManager();

    // Virtual so that another provider (or a test) can answer otherwise.
    virtual bool isVideoReady() const { return true; }
    // True: the video counts as watched.
    virtual bool showVideo(const std::string& placement);
    // Pays the reward with its notice (addReward); another currency than stars or coins only
    // writes a trace line.
    void giveReward();
    // Called after every attempt to show, and after a video-ad button was handled: nothing.
    void endShow() {}
    void refresh() {}

    int getCountReward() const { return m_countReward; }
    // The lives a watched video is worth ("count_lives", may have a fraction).
    float getCountLives() const { return m_countLives; }
    int getCurrency() const { return m_currency; }

private:
    // 1 stars, 2 coins.
    int m_currency = 1;
    float m_countLives = 1.0f;
    int m_countReward = 1;
};
