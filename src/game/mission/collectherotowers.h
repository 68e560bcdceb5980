// The banner shown when a battle ends: "mission_over" of "game/collect_hero_towers.xml" fades
// in, holds and fades out; a tap fades it out at once. The mission screen stores in it how the
// battle ended.
#pragma once

#include <deque>
#include <memory>

class guiManager;

class cCollectHeroTowers
{
public:
    enum eState
    {
        kIdle = 0,
        kFadingIn = 1,
        kHolding = 2,
        kFadingOut = 3,
    };
    enum eBanner
    {
        kMissionOver = 1,
        kManagement = 3,
    };

    // The times and the two banners of the layout; without it no banners and the times 1 s.
    cCollectHeroTowers();
    virtual ~cCollectHeroTowers();

    cCollectHeroTowers(const cCollectHeroTowers&) = delete;
    cCollectHeroTowers& operator=(const cCollectHeroTowers&) = delete;

    // Starts over: unless silent the "mission_over" banner fades in.
    void show(bool silent);
    // Idle at once, nothing queued.
    void cancel();
    void update(float dt);
    void draw();

    int getState() const { return m_state; }
    bool isFinished() const { return m_state == kIdle; }
    int getEndKind() const { return m_endKind; }
    void setEndKind(int kind) { m_endKind = kind; }
    // The alpha byte the banners got at the last update.
    int getAlpha() const { return m_alpha; }
    float getTimeUp() const { return m_timeUp; }
    guiManager* getBanners() const { return m_banners.get(); }

private:
    void startNext();

    int m_state = kIdle;
    int m_endKind = 0;
    std::deque<int> m_queue;
    float m_timer = 0.0f;
    float m_timeUp = 1.0f;
    float m_timeDown = 1.0f;
    float m_timeout = 1.0f;
    int m_alpha = 0;
    std::unique_ptr<guiManager> m_banners;
};
