// The mission's buy buttons, which slide into view when the player may want to buy something:
// battle money between waves when it runs low (its press goes to the bank), and lives when they
// run low or in the last wave (its press buys them up to 100 at once and protects the base for a
// while). sSlideAnimator slides a button by a displacement while fading it in, and back.
// cBuyStarsButton is a check box that clicks like a plain button.
#pragma once

#include "common/countdown.h"
#include "common/price.h"
#include "effects/emitters/ownedemitter.h"
#include "ui/configurableguiunion.h"
#include "ui/guibuttonex.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class guiButton;
class cGameState;

namespace Engine
{
    class iXML;
}

struct sSlideAnimator
{
    enum eState
    {
        kHidden = 0,
        kAppearing = 1,
        kShown = 2,
        kDisappearing = 3,
    };

    // The widget's position is the rest position; "displacement" and "delta_time" from the
    // element when there is one.
    sSlideAnimator(guiButton* widget, Engine::iXML* element);
    void load(Engine::iXML* element);
    void show();
    void hide();
    // At rest, invisible and transparent at once.
    void hideNow();
    // Slides in while appearing and out while disappearing (nothing moves with a zero duration).
    void update(float dt);

    int state = kHidden;
    guiButton* widget = nullptr;
    Engine::cVector2 rest;
    Engine::cVector2 displacement;
    float duration = 0.4f;
    bool vertical = false;
};

class cBuyGameMoneyButton : public cConfigurableGuiUnion
{
public:
    // Loads the element's named child (nothing without it).
    cBuyGameMoneyButton(int id, Engine::iXML* element, const char* childName);
    ~cBuyGameMoneyButton() override;

    int update(float dt) override;
    void reset() override;
    void load(Engine::iXML* node) override;

    sSlideAnimator* getAnimator() const { return m_animator.get(); }
    const cCountDown& getHideTimer() const { return m_hideTimer; }

private:
    // Between waves, after some enemy appeared, with the battle money at most the threshold.
    bool shouldShow();
    void shownUpdate(float dt);
    static void onPress(guiButton* widget);

    int m_lastWave = -1;
    bool m_enemiesSeen = false;
    int m_coinsThreshold = 0;
    guiButton* m_button = nullptr;
    cCountDown m_hideTimer{15.0f};
    std::unique_ptr<sSlideAnimator> m_animator;
};

class cBuyHealthsButton : public cConfigurableGuiUnion
{
public:
    // Loads from the element itself.
    cBuyHealthsButton(int id, Engine::iXML* element);
    // Loads from the element's named child.
    cBuyHealthsButton(int id, Engine::iXML* element, const char* childName);
    ~cBuyHealthsButton() override;

    void draw() override;
    int update(float dt) override;
    void reset() override;
    void load(Engine::iXML* node) override;

    // False while a bought protection runs: the base loses no lives meanwhile.
    bool isProtectionOver() const;
    // Pays for the lives up to the cap; on success the base is protected and the button hides.
    void buyLives();
    int getMissingLives() const;
    // The lives a purchase fills up to (100 until the mission sets its own lives).
    void setLivesCap(int cap) { m_livesCap = cap; }
    int getLivesCap() const { return m_livesCap; }
    // The price of the missing lives (0 coins when the rates name none).
    sPrice getPriceForMissing() const;
    bool isLastWave() const;

    sSlideAnimator* getAnimator() const { return m_animator.get(); }
    guiButton* getButton() const { return m_button; }
    const cCountDown& getProtectionTimer() const { return m_protection; }
    bool isLabelActive() const { return m_labelActive; }
    // The glow drawn with the button, or null.
    const cEmitter* getDisplayEmitter() const { return m_displayEmitter.get(); }

private:
    void initDefaults();
    void show();
    void refreshLabel();
    static void onPress(guiButton* widget);
    int lives() const;

    std::vector<sPrice> m_rates;
    std::vector<sPrice> m_tournamentRates;
    unsigned m_timeLeftToShow = 30;
    int m_livesThreshold = 25;
    int m_timeLeftToShowTournament = 14;
    cCountDown m_showAfter{1.0f};
    cCountDown m_spare{0.5f};
    cCountDown m_protection{5.0f};
    cCountDown m_lastWaveTimer{0.0f};
    std::unique_ptr<sSlideAnimator> m_animator;
    cGameState* m_gameState = nullptr;
    guiButton* m_button = nullptr;
    bool m_lastWaveMode = false;
    bool m_shownOnce = false;
    // The button's slide has ended in place since it was last offered (traced once an offer).
    bool m_inPlace = false;
    int m_lastLives = 2147483647;
    int m_shownWave = -1;
    Engine::cVector2 m_closeOffset;
    std::string m_closeEffect;
    tOwnedEmitter m_closeEmitter;
    tOwnedEmitter m_displayEmitter;
    Engine::cVector2 m_displayOffset;
    bool m_labelActive = false;
    int m_livesCap = 100;
};

// A check box whose click fires its listeners like a plain button, without toggling.
class cBuyStarsButton : public guiCheckBox
{
public:
    cBuyStarsButton(int id, Engine::iXML* element);
    cBuyStarsButton(int id, Engine::iXML* element, const char* childName);
    ~cBuyStarsButton() override;
    bool setPressed(bool down) override;
};
