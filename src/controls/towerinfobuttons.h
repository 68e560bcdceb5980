// The buttons of the tower information panel: cUpgradeButton (a price button with a clickable
// price back, the tower's icon and, for hero towers, a rank icon instead of the price),
// cSupplyButtonWithCounter (a price button that also shows the player's stock of a supply) and
// cCommanderButton (shows the picture of the friend who owns the tower's commander).
#pragma once

#include "controls/pricebutton.h"
#include "ui/guibuttonex.h"

#include <memory>

class cFriendAvatar;
class cHeroTowerProperties;
class gfxAnimation2;
class guiManager;

class cUpgradeButton : public cPriceButton
{
public:
    // The price button from the named child, and its "price_back" (command 1) in a manager of
    // its own; the money is not checked.
    cUpgradeButton(int id, Engine::iXML* node, const char* childName);
    // Deletes the price back's manager first.
    ~cUpgradeButton() override;

    // The icon, the button, then the rank icon (hero mode) or the price back and the price.
    void draw() override;
    // The price button's update; a click on the price back counts as the button's own.
    int update(float dt) override;
    // The button, or else its price back.
    bool isInside(const Engine::cVector2& point) override;

    // Shows the rank icon instead of the price back and the price.
    void setHeroMode(bool on) { m_heroMode = on; }
    bool isHeroMode() const { return m_heroMode; }
    guiButton* getPriceBack() const { return m_priceBack; }

    // Set by the panel; not owned.
    gfxAnimation2* m_icon = nullptr;
    gfxAnimation2* m_rankIcon = nullptr;
    // The level inside its node of the tower the icon shows (its rank picture in the strip).
    int m_iconRank = 0;

private:
    // Owned through the manager.
    guiButton* m_priceBack = nullptr;
    Engine::cVector2 m_priceBackOffset;
    bool m_heroMode = false;
    std::unique_ptr<guiManager> m_manager;
};

class cSupplyButtonWithCounter : public cPriceButton
{
public:
    // The price button from the named child, and the font of its "counter".
    cSupplyButtonWithCounter(int id, Engine::iXML* node, const char* childName);
    ~cSupplyButtonWithCounter() override;

    // The price button, then the counter over the face.
    void draw() override;
    // Shows the stock counter of a profile key index 28-33; nothing for other indices, without
    // a game state or without a counter font.
    void showCount(int keyIndex);

    gfxFont* getCounterFont() const { return m_counterFont.get(); }

private:
    std::unique_ptr<gfxFont> m_counterFont;
};

class cCommanderButton : public guiButtonEx
{
public:
    // The button from the named child, and the avatar of its "avatar".
    cCommanderButton(int id, Engine::iXML* node, const char* childName);
    ~cCommanderButton() override;

    // Nothing without a game state; the button while enabled, and the owner's picture while
    // disabled (a button with a commander shows only the picture).
    void draw() override;
    // A tower with a commander shows its owner's picture, visible and disabled; anything else
    // hides the button. Nothing without a game state.
    virtual void setCommander(const cHeroTowerProperties* tower);

    cFriendAvatar* getAvatar() const { return m_avatar.get(); }

private:
    std::unique_ptr<cFriendAvatar> m_avatar;
};
