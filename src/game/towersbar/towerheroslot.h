// The views in the towers bar's hero pane: cTowerHeroSlot shows the hero tower of one deck slot
// as the price button of its kind with its rank icon (and prepares the avatar of the commander
// it carries); cHeroTowerSlotAdditional is a deck slot still for sale, priced in stars or coins,
// or locked until the slots before it are bought.
#pragma once

#include "controls/towerheroslotbase.h"
#include "ui/guibuttonex.h"

#include <memory>

namespace Engine
{
    class iXML;
}

class cCommanderAvatar;
class cHeroSlots;
class cTowerHeroSlotPublic;

class cTowerHeroSlot : public cTowerHeroSlotBase
{
public:
    static constexpr int kKinds = 4;

    // No price buttons, no avatar, both icon scales 1.
    cTowerHeroSlot(int id, const Engine::cVector2& rankIconDelta, const Engine::cVector2& rankDelta);
    ~cTowerHeroSlot() override;

    // The preview button alone while one is selected; otherwise the background of an empty slot,
    // the shown button and the rank icon. Nothing without a background.
    void draw() override;
    // The shown button's hit test; without one, the background placed at the slot.
    bool isInside(const Engine::cVector2& point) override;
    // Forwarded to the shown button; false without one.
    bool setPressed(bool down) override;
    void setMouseOver(bool over) override;
    // Stores the tower and shows the price button of its kind, with its rank icon, the scales of
    // "game/slots/tower_hero_slot_base.xml" and the commander's level on the avatar.
    void setTower(const cHeroTowerProperties* tower) override;

    // The "deep" of the world's "slots" node, and one price button per child (index = kind)
    // priced as a hero tower of that shop number; a child's "avatar" makes the avatar. A button
    // is built from its child when first asked for (the node must outlive the slot, as the bar's
    // layout does): an empty slot shows none, and building the four costs more than the rest of
    // the slot.
    void loadPriceButtons(Engine::iXML* slots, unsigned shopNumber);
    // The anchor of the background and of every price button's sprites.
    void setSpriteAnchor(int anchor);
    // Forwarded to the shown button.
    void setPrice(int price);
    // The slot's anchored screen point plus the pane offset.
    void getScreenPoint(Engine::cVector2& out);
    // The shown button is enabled and shows its price only outside hero collection.
    void setHeroCollection(bool on);
    // The price button of a dragged tower's kind, drawn without its price; -1 for none.
    void selectPreview(int kind);
    // Moves the shown button to the slot (plus the pane offset).
    void placeShownButton();

    // The price button of the kind, built now if it was only loaded; null without one.
    cTowerHeroSlotPublic* getPriceButton(int kind);
    cTowerHeroSlotPublic* getShownButton() const { return m_shown; }
    cTowerHeroSlotPublic* getPreviewButton() const { return m_preview; }
    cCommanderAvatar* getAvatar() const { return m_avatar.get(); }
    float getRankIconScale() const { return m_rankIconScale; }

private:
    // The slot's point on the screen: position + pane offset, anchored like the background.
    Engine::cVector2 anchoredPoint();

    cTowerHeroSlotPublic* m_shown = nullptr;
    cTowerHeroSlotPublic* m_preview = nullptr;
    // A loaded price button not built yet: its node, its price and the sprite anchor set since.
    struct sPendingButton
    {
        Engine::iXML* node = nullptr;
        int price = 0;
        bool anchored = false;
        int anchor = 0;
    };

    std::unique_ptr<cTowerHeroSlotPublic> m_buttons[kKinds];
    sPendingButton m_pending[kKinds];
    std::unique_ptr<cCommanderAvatar> m_avatar;
    float m_heroIconScale = 1.0f;
    float m_rankIconScale = 1.0f;
};

class cHeroTowerSlotAdditional : public guiButtonEx
{
public:
    enum : int
    {
        kForStars = 0,
        kForCoins = 1,
        kLocked = 2,
    };

    // The button of the hero node's template child, then its prices from "slots_settings" /
    // "additional_slots" (entry `index`): buyable now when every entry before it is bought (coins
    // win when both prices are set), else locked and disabled.
    cHeroTowerSlotAdditional(int id, Engine::iXML* hero, const char* templateName, int index);

    // Glows for the deck-slot hint while priced in stars; enabled while the balances cover the
    // prices.
    int update(float dt) override;
    // Asks the hero slots to sell this slot; nothing while locked.
    void requestPurchase(cHeroSlots* slots);

    unsigned getPriceStars() const { return m_priceStars; }
    unsigned getPriceCoins() const { return m_priceCoins; }
    int getIndex() const { return m_index; }

private:
    unsigned m_priceCoins = 0;
    unsigned m_priceStars = 0;
    int m_index = 0;
};
