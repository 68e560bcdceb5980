// The items of the collections lists: one hero tower each, framed by a button picture chosen by
// the tower's kind and highlighted by a glow for the tutorial. cListSlot is the common item;
// the deck's, the collection's and the friends' commanders' slots are its kinds.
#pragma once

#include "controls/towerheroslotbase.h"
#include "dxcolor.h"
#include "ui/guibuttonex.h"

#include <memory>
#include <vector>

class cCommander;
class cCommanderAvatar;
class cGlow;
class cHeroTowerProperties;
class cTowersListControl;
class gfxSprite;

namespace Engine
{
    class iXML;
}

// The frame button of one tower kind.
class cSlotKindButton : public guiButtonEx
{
public:
    using guiButtonEx::guiButtonEx;
};

class cListSlot : public cTowerHeroSlotBase
{
public:
    // The slot base with the id and offsets, no list index, a black glow.
    cListSlot(cTowersListControl* owner, int id, const Engine::cVector2& rankIconOffset, const Engine::cVector2& rankOffset);
    ~cListSlot() override;

    // The current kind button at the slot's place, then the tower, inside the glow.
    void draw() override;
    // Advances the glow; returns the id.
    int update(float dt) override;
    // The current button's hit test; without one, the background at the slot's place.
    bool isInside(const Engine::cVector2& point) override;
    // Passed to the current button, except when the owner has no list (the press is then
    // dropped without a click). A press the list turns into a scroll the list lets go of.
    bool setPressed(bool down) override;
    // Passed to the current button.
    void setMouseOver(bool over) override;
    // The current button lets go of its press.
    void cancelPress() override;
    void setPosition(const Engine::cVector2& position) override;
    void setOffset(const Engine::cVector2& offset) override;
    // Added to every kind button (the slot itself has no listeners).
    void addActionListener(const std::string& type, guiActionListener listener, intptr_t data) override;
    intptr_t getData(const std::string& type, guiActionListener listener) override;
    // Shows a copy of the tower (null changes nothing); the current button becomes its kind's
    // (none for kind -1 or a kind without a button).
    void setTower(const cHeroTowerProperties* tower) override;
    // One button per child of the "slots" element (index = tower kind), each selecting this
    // slot on "press"; then "glow_color" for the glow.
    virtual void loadKindButtons(Engine::iXML* slots);

    // Switches the tutorial's highlight.
    void setGlowEnabled(bool enabled);
    void setListIndex(int index) { m_listIndex = index; }
    int getListIndex() const { return m_listIndex; }
    guiButtonEx* getCurrentButton() const { return m_currentButton; }
    size_t getKindButtonCount() const { return m_kindButtons.size(); }
    cGlow* getGlow() const { return m_glow.get(); }

protected:
    // Loads the kind buttons from the element's "slots" child when it has one.
    void loadKindButtonsFrom(Engine::iXML* element);
    // Moves the current button to the slot's place.
    void placeButton();
    // The owner has a list widget.
    bool isInList() const;
    // The "press" listener of the kind buttons: selects the slot in its owner's list.
    static void onKindPressed(guiButton* button);

    cTowersListControl* m_owner;
    // What the slot shows. A copy: the lists' models (the game state's deck and collection, the
    // commanders store) are erased from and refilled by other calls while a page that is not
    // updated (one under a dialog) still draws its slots.
    std::unique_ptr<cHeroTowerProperties> m_shownTower;
    int m_listIndex = -1;
    DXColor m_glowColor;
    cSlotKindButton* m_currentButton = nullptr;
    std::vector<std::shared_ptr<cSlotKindButton>> m_kindButtons;
    std::unique_ptr<cGlow> m_glow;
};

// A slot of the hero deck.
class cHeroDeckTowerSlot : public cListSlot
{
public:
    // The list slot, then the kind buttons of the element's "slots".
    cHeroDeckTowerSlot(cTowersListControl* owner, int id, Engine::iXML* element, const Engine::cVector2& rankIconOffset,
                       const Engine::cVector2& rankOffset);
};

// A slot of the hero collection: a "back" picture under the list slot.
class cHeroCollectionTowerSlot : public cListSlot
{
public:
    cHeroCollectionTowerSlot(cTowersListControl* owner, int id, Engine::iXML* element, const Engine::cVector2& rankIconOffset,
                             const Engine::cVector2& rankOffset);
    ~cHeroCollectionTowerSlot() override;

    // The back picture shifted by the slot's place, then the list slot.
    void draw() override;

private:
    std::unique_ptr<gfxSprite> m_back;
};

// A slot of the friends' commanders list: it shows its own empty tower carrying the friend's
// commander, whatever tower it is given: the first kind's frame with the commander's avatar
// (from "floated_slot"'s "avatar", placed in the slot by its default picture's position), which the player presses, taps and drags like the other
// lists' slots. A place without a commander shows nothing and takes no press.
class cCommanderSlot : public cListSlot
{
public:
    cCommanderSlot(cTowersListControl* owner, int id, Engine::iXML* element);
    ~cCommanderSlot() override;

    void draw() override;
    // Shows its own tower; the first kind button while it carries a commander.
    void setTower(const cHeroTowerProperties* tower) override;
    // The commander its tower carries, and the avatar's level.
    void setCommander(const cCommander& commander);
    cCommanderAvatar* getAvatar() const { return m_avatar.get(); }

private:
    bool hasCommander() const;

    std::unique_ptr<cCommanderAvatar> m_avatar;
    Engine::cVector2 m_avatarOffset;
};
