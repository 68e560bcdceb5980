// cHeroSlots: the hero pane of the towers bar. A row of deck slots, each holding one hero tower
// of the player's deck (the game state's slots 1..count), from which hero towers are dragged
// onto the battlefield. Slots beyond the free ones are bought for stars or coins through two
// confirmation dialogs; in hero collection the row also shows the slots still for sale and takes
// towers dragged back from the battlefield. A local copy of the deck taken at the battle's start
// lets the deck be put back.
#pragma once

#include "common/serializable.h"
#include "game/towers/heroslotsaccess.h"
#include "vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cBuyHeroSlotsByCoins;
class cBuyHeroSlotsByStars;
class cCommander;
class cHeroTowerProperties;
class cNotEnoughDlg;
class cSlotAvailability;
class cTowerBase;
class cTowerHeroSlot;
class gfxSprite;
class guiManager;

class cHeroSlots : public iSerializable, public iHeroSlotsAccess
{
public:
    // Reads the current world's "hero" node of the towers bar's document (kept by the bar while
    // the slots live), fills "hero_towers_additional" when empty and builds the views.
    explicit cHeroSlots(Engine::iXML* barRoot);
    ~cHeroSlots() override;
    cHeroSlots(const cHeroSlots&) = delete;
    cHeroSlots& operator=(const cHeroSlots&) = delete;

    // The count, then the game state's slots 1..count (the towers bar's record).
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // load that answers whether the record was sound; a damaged one changes nothing.
    bool loadRecord(Engine::iFile* file);

    void draw();
    // The kind of the hero tower in the slot pressed and released this frame, -1 when nothing
    // usable was pressed (also while a dialog is shown or input is off).
    int processInput(float dt);
    // Where the towers bar placed the pane.
    void setOffset(const Engine::cVector2& offset);

    // Slots 1..count holding a hero tower.
    int countFilled() const;
    // False while a buy or not-enough dialog is shown.
    bool canDrag() const;
    void setInputEnabled(bool enabled) { m_inputEnabled = enabled; }

    // The views again from the game state: the usable slots (empty ones hidden and the filled
    // ones packed to "start_pos" outside hero collection), then in hero collection the slots
    // for sale.
    void createSlotViews() override;
    // The local deck copy into the game state's slots 1..count (and the views rebuilt).
    void storeToGameState(bool rebuild);
    // The game state's slots 1..count into the local deck copy.
    void loadFromGameState();
    // Each commander (non-zero kind) goes to the first deck entry whose commander has the same
    // owner.
    void assignCommanders(const std::vector<cCommander>& commanders);
    // While a tower is dragged in hero collection: the first slot under the point previews the
    // tower's kind; true when one does.
    bool showDropPreview(cTowerBase* tower, const Engine::cVector2& point);
    // No slot previews a dragged tower: each shows its own hero again.
    void clearDropPreview() override;
    // A tower dropped in hero collection onto a slot: the slot takes its hero record and the
    // slot's former hero tower goes to the battlefield in its place. False (nothing changes)
    // outside hero collection, without a tower or outside every slot.
    bool collectTower(cTowerBase* tower, const Engine::cVector2& point);
    // The towers manager's names for the two above.
    bool dropTower(cTowerBase* tower, const Engine::cVector2& screenPoint) override { return showDropPreview(tower, screenPoint); }
    bool exchangeHeroTower(cTowerBase* tower, const Engine::cVector2& screenPoint) override { return collectTower(tower, screenPoint); }
    // An additional slot asks to be bought: a dialog for stars (or the not-enough notice when
    // the stars are short) or for coins.
    void requestPurchase(bool withStars, unsigned price, int index);
    // Tells at which level a slot becomes available.
    void showSlotAvailability(int level);

    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    int getTotal() const { return m_total; }
    int getBaseCount() const { return m_baseCount; }
    bool isCollected() const { return m_collected; }
    int getSelectedShopNumber() const { return m_selectedShopNumber; }
    const Engine::cVector2& getTipPoint() const { return m_tipPoint; }
    const Engine::cVector2& getIconsDelta() const { return m_iconsDelta; }
    const Engine::cVector2& getVisibleOffset() const { return m_visibleOffset; }
    int getAnchor() const { return m_anchor; }
    // The screen point of slot view 1; unchanged without slots.
    void getFirstSlotPoint(Engine::cVector2& out);
    const std::vector<cHeroTowerProperties>& getDeck() const { return *m_deck; }
    guiManager& getViews() { return *m_views; }
    cTowerHeroSlot* getSlotView(int slot);
    cBuyHeroSlotsByStars* getBuyByStars() const { return m_buyByStars.get(); }
    cBuyHeroSlotsByCoins* getBuyByCoins() const { return m_buyByCoins.get(); }
    cNotEnoughDlg* getNotEnough() const { return m_notEnough.get(); }
    cSlotAvailability* getSlotAvailability() const { return m_slotAvailability.get(); }
    // Installs the not-enough notice (the slots make none themselves).
    void setNotEnough(std::unique_ptr<cNotEnoughDlg> dialog);

private:
    static void onAdditionalRelease(class guiButton* button);
    // The game state's hero towers changed or were read anew: the views point at its records,
    // so they are made again.
    void onHeroTowersChanged(std::uint32_t);
    // The deck slots' hint: on while every usable slot is filled and slots remain for sale.
    void updateBuySlotHint();
    // A view's tower, price buttons, background, anchor and mode for deck slot i.
    bool setUpView(cTowerHeroSlot* view, int slot, const cHeroTowerProperties& tower, Engine::iXML* slots);

    bool m_inputEnabled = false;
    int m_anchor = 0;
    int m_total = 1;
    int m_count = 1;
    int m_baseCount = 0;
    bool m_collected = false;
    Engine::cVector2 m_iconsDelta, m_rankDelta, m_rankIconDelta, m_startPos, m_visibleOffset;
    Engine::cVector2 m_paneOffset;
    Engine::cVector2 m_tipPoint;
    int m_selectedShopNumber = -1;
    std::unique_ptr<guiManager> m_views;
    std::unique_ptr<gfxSprite> m_background;
    std::unique_ptr<std::vector<cHeroTowerProperties>> m_deck;
    Engine::iXML* m_barRoot = nullptr;
    std::unique_ptr<cBuyHeroSlotsByStars> m_buyByStars;
    std::unique_ptr<cBuyHeroSlotsByCoins> m_buyByCoins;
    std::unique_ptr<cNotEnoughDlg> m_notEnough;
    std::unique_ptr<cSlotAvailability> m_slotAvailability;
};
