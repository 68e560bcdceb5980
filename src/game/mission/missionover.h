// The dialog that ends every mission, won or lost ("game/mission_over.xml"). It plays a short
// show: the lives that survived pour, heart by heart, into up to three medal backs that fill from
// the bottom; each covered medal appears with a burst, and the stars of each medal are counted
// into the award. A tap jumps to the end. Once the show is over the result is recorded in the
// profile. Its left and right buttons (restart, next) close it after any outcome; the
// mission-selector button is offered after a defeat.
#pragma once

#include "controls/dialog.h"
#include "game/mission/missionresult.h"

#include "rect.h"

#include <memory>
#include <string>
#include <vector>

class cAnimatedText;
class cArcFlight;
class cEmitter;
class cFlyingEffect;
class cMedalObject;
class cMopubManager;
class cParticleEffect;
class guiImage;
class guiText;

class cMissionOver : public cDialog
{
public:
    enum eWidget
    {
        kTitle = 101,
        kLives = 102,
        kFirstBack = 103,
        kFirstStars = 106,
        kMissionSelector = 109,
        kPostFacebook = 110,
        kPostTwitter = 111,
        kVideoAd = 112,
        kParticlesOnTop = 113,
        kAward = 114,
    };
    enum ePhase
    {
        kChoose = 0,
        kWait = 1,
        kPour = 2,
        kJumpToEnd = 3,
        kRecord = 4,
        kDone = 5,
    };
    using tSelectorCallback = void (*)(void* data);

    // Built from "game/mission_over.xml"; without it the dialog has no widgets (isLoaded false)
    // and its owner must not wait for its show.
    cMissionOver();
    ~cMissionOver() override;

    void setMissionSelectorCallback(tSelectorCallback callback, void* data);
    // Copies the result and prepares the show from its start; the world played is the running
    // mission's world now.
    void setResult(const sMissionResult& result);
    void draw() override;
    // The show and the buttons; true when a command was produced this frame (and, while hidden,
    // as long as the command that closed it is stored).
    bool processInput(float dt) override;
    void show(bool shown) override;
    // Writes the previous-mission keys of the mission played, once per result (also when a
    // button's callback has already started the next world).
    void recordResult();
    // One video advertisement; nothing without the video-ad manager.
    void showVideoAd(int placement);
    void tryShowVideoAd();

    // The video-ad manager the dialog offers its button through (null: none, the default).
    static void setVideoAdManager(cMopubManager* manager);
    // A social post paid the reward: the award counts on and the post's widget is disabled.
    void addSocialReward(int reward, int widget);

    // --- the show's state ---
    int getPhase() const { return m_phase; }
    int getMedalIndex() const { return m_medalIndex; }
    int getAwardTotal() const { return m_awardTotal; }
    float getCountedLives() const { return m_countedLives; }
    bool isResultRecorded() const { return m_resultRecorded; }
    bool isDefeat() const { return m_defeat != 0; }
    const sMissionResult& getResult() const { return m_missionResult; }
    // The fill fraction last given to a medal back (0-2), before the power curve.
    float getBackFill(int index) const { return index >= 0 && index < 3 ? m_backFill[index] : 0.0f; }
    int getMedalSize(int index) const { return index >= 0 && index < 3 ? m_medalSizes[index] : 0; }
    cMedalObject* getMedal(int index) const;
    // The hearts that fly from the lives counter to the medal being filled, or null.
    const cArcFlight* getHearts() const { return m_hearts.get(); }
    cAnimatedText* getLivesCounter() const { return m_livesCounter.get(); }
    cAnimatedText* getAwardCounter() const { return m_award; }
    cAnimatedText* getStarsText(int index) const { return index >= 0 && index < 3 ? m_stars[index] : nullptr; }
    guiImage* getBack(int index) const { return index >= 0 && index < 3 ? m_backs[index] : nullptr; }
    const std::string& getPostText() const { return m_postText; }
    const std::wstring& getShownTitle() const { return m_shownTitle; }
    float getTimeForMedal() const { return m_timeForMedal; }
    float getWaitingTime() const { return m_waitingTime; }

private:
    void runPhase(float dt);
    void startMedal();
    void pourHearts(float dt);
    void jumpToEnd();
    // The back (0-2) drawn filled to the fraction from its bottom edge.
    void setBackFill(int index, float fraction);
    void burstAt(const char* name, const Engine::cVector2& point);

    float m_timeForMedal = 1.0f;
    float m_waitingTime = 0.0f;
    int m_medalSizes[3] = {0, 0, 0};
    int m_phase = kDone;
    int m_medalIndex = 0;
    float m_phaseTimer = 0.0f;
    float m_awardTimer = 0.0f;
    bool m_waiting = false;
    float m_countedLives = 0.0f;
    float m_heartStep = 0.0f;
    int m_heartsTaken = 0;
    float m_progress = 0.0f;
    float m_fillRate = 0.0f;
    bool m_reached = false;
    bool m_counted[3] = {false, false, false};
    int m_awardTotal = 0;
    bool m_heartBurstDone = false;
    bool m_resultRecorded = false;
    bool m_pointerWasDown = false;

    Engine::cRect m_backRects[3];
    Engine::cVector2 m_backPositions[3];
    float m_backFill[3] = {0.0f, 0.0f, 0.0f};
    Engine::cVector2 m_step;

    guiText* m_title = nullptr;
    guiImage* m_backs[3] = {nullptr, nullptr, nullptr};
    cAnimatedText* m_stars[3] = {nullptr, nullptr, nullptr};
    cAnimatedText* m_award = nullptr;
    guiObject* m_selectorButton = nullptr;
    guiObject* m_videoButton = nullptr;
    std::unique_ptr<cAnimatedText> m_livesCounter;
    std::unique_ptr<cMedalObject> m_medals[3];
    std::unique_ptr<cArcFlight> m_hearts;
    std::unique_ptr<cFlyingEffect> m_awardMover;
    std::vector<std::unique_ptr<cEmitter>> m_emitters;

    std::wstring m_socialKeys[4];
    std::wstring m_victoryTitle;
    std::wstring m_defeatTitle;
    std::wstring m_shownTitle;
    std::string m_postText;

    tSelectorCallback m_selectorCallback = nullptr;
    void* m_selectorData = nullptr;
    sMissionResult m_missionResult;
    // The number of the world the result was played in.
    int m_resultWorld = 0;
    int m_defeat = 0;
};

// The running mission screen's mission-over dialog, or null.
cMissionOver* getMissionOverDialog();
// The stars a social post of the current result pays: a tenth of the award, at least 1.
int getSocialReward();
// Pays the social reward once per result and network; nothing when go is false.
void postMissionResultToFacebook(bool go);
void postMissionResultToTwitter(bool go);
