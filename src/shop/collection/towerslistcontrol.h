// cTowersListControl: the controller of one horizontal drag-and-drop list of hero-tower slots in
// the collections screens (deck, collection, friends' commanders, the mission's heroes). It owns
// the list widget, turns points into drop indexes, makes the picture that follows a pulled-out
// slot and accepts or refuses drops; the subclasses fill the list from the game state.
#pragma once

#include "ui/guilistadv.h"
#include "vector2.h"

#include <memory>

namespace Engine
{
    class iXML;
}

class cCollectionPageFloatedSlot;
class cCommanderManagementView;
class cFloatedSlot;
class cHeroTowerProperties;
class cTemplateDialog;
class cTowerHeroSlotBase;
class cTowersListControl;
class gfxSprite;
class guiButton;

// The list widget of a towers list control: an extended list that drops its selection once
// after every rebuild of its owner.
class cSelectionModifiedListControl : public guiExtendedList
{
public:
    cSelectionModifiedListControl(int id, Engine::iXML* node, cTowersListControl* owner);
    ~cSelectionModifiedListControl() override;

    // The extended list's update; then, when the owner has not kept its selection, no selection.
    int update(float dt) override;

private:
    cTowersListControl* m_owner;
};

class cTowersListControl
{
public:
    // No list, no sprites, no invite view.
    cTowersListControl();
    // Deletes the invite view, the sprites, then the list with its slots.
    virtual ~cTowersListControl();
    cTowersListControl(const cTowersListControl&) = delete;
    cTowersListControl& operator=(const cTowersListControl&) = delete;

    // Draws the list.
    virtual void draw();
    // Updates the list.
    virtual void update(float dt);
    // The picture that follows the selected slot while it is pulled out, or null (no list, no
    // selection below the count, no tower, or no "floated_slot" for the tower's world). The
    // caller owns it.
    virtual cFloatedSlot* createFloatedSlot(cTowersListControl* friendsList);
    // Places the list in its parent by its anchor; nothing without a list or an anchor.
    virtual void placeInParent(const Engine::cVector2& parentPosition, const int parentSize[2]);
    // Takes a dragged tower at a point: false without a list, for a point outside the list
    // (unless forced) or when the subclass refuses it. out receives the displaced tower.
    virtual bool dropAt(const Engine::cVector2& point, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced);
    // The source side of a completed drop: rebuilds and clears the selection.
    virtual void removeDragged(bool apply, const cHeroTowerProperties& displaced);
    // Selects the item a drop at the point would take (-1 outside the list); commanderOnly: the
    // carried record is a commander without a hero. The list does not scroll: the point lies over
    // the rows as they are (the list's own update, which would take a new scroll position, is
    // held while another list carries a hero).
    virtual void hoverAt(const Engine::cVector2& point, bool commanderOnly = false);
    virtual Engine::cVector2 getSlotSize() { return m_slotSize; }
    // Where a moved hero goes; -1 here.
    virtual int getFreeIndex() { return -1; }
    // Shows the tower in the commander management view; nothing here.
    virtual void openManagementView(cCommanderManagementView* view, const cHeroTowerProperties* tower, int index);
    // The player got a new commander through the invite view: rebuilds.
    virtual void onCommanderAdded();
    // The count from the slots in use and the bought ones; returns it.
    virtual int recount();
    // Reads "slots_settings", "list" and "floated_slot" of a (per-world) settings element.
    virtual void load(Engine::iXML* node);
    // Refills the list from the model; nothing here.
    virtual void rebuild() {}
    // Puts a dragged tower at an index: here only selects the index, empties out and refuses.
    virtual bool insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced);
    // Slots bought beyond "slots_in_use"; 0 here.
    virtual int additionalCount() { return 0; }

    // The screen centre of the item (or, for -1, of the list's first place); (0, 0) without a
    // list or such an item.
    Engine::cVector2 getItemCentre(int index);
    // The list's drag state (0 idle, 1 pulling an item out, 2 scrolling), 3 without a list.
    int getListState() const;
    // The selected index, -1 when none or without a list.
    int getSelection() const;
    // Selects the index and scrolls to it; nothing without a list.
    void setSelection(int index);
    // "release" listener of the deck's and the collection's slots (data: the list control):
    // the selected slot's hero with a commander opens the management view, one without opens
    // the invite view.
    static void onSlotReleased(guiButton* button);
    // Shows the slot's hero in the management view of the collections screen that is open;
    // nothing while no such screen exists.
    void openSlotManagement(cTowerHeroSlotBase* slot);
    // Opens a new invite view (none exists yet) and reports "tap_invite".
    void openInviteView();
    cTemplateDialog* getInviteView() const { return m_inviteView.get(); }
    void decrementCount() { --m_count; }
    void setNeedsRebuild(bool needs) { m_needsRebuild = needs; }
    void setSelectionKept(bool kept) { m_selectionKept = kept; }

    bool isSelectionKept() const { return m_selectionKept; }
    bool needsRebuild() const { return m_needsRebuild; }
    bool isForceDrop() const { return m_forceDrop; }
    void setForceDrop(bool force) { m_forceDrop = force; }
    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    unsigned getSlotsTotal() const { return m_slotsTotal; }
    unsigned getSlotsInUse() const { return m_slotsInUse; }
    cSelectionModifiedListControl* getList() const { return m_list.get(); }
    gfxSprite* getFloatedSlotBackground() const { return m_floatedSlotBackground.get(); }

protected:
    // The index a drop or hover at the point takes: the nearest item, or for a hero (not for a
    // commander alone, which rides the item it is dropped on) the one after it when the point is
    // past the item's middle (except on the item at the count); the item count for an empty
    // list; -2 when the nearest item is missing.
    int pointIndex(const Engine::cVector2& point, bool commanderOnly);

    Engine::cVector2 m_listPosition;
    bool m_forceDrop = false;
    int m_relativeParentAnchor = -1;
    std::unique_ptr<cSelectionModifiedListControl> m_list;
    std::unique_ptr<gfxSprite> m_floatedSlotBackground;
    unsigned m_slotsTotal = 0;
    int m_count = 0;
    unsigned m_slotsInUse = 0;
    Engine::iXML* m_node = nullptr;
    std::unique_ptr<gfxSprite> m_towerIconProto;
    Engine::cVector2 m_rankDelta;
    Engine::cVector2 m_rankIconDelta;
    bool m_needsRebuild = false;
    bool m_selectionKept = true;
    Engine::cVector2 m_slotSize;
    std::unique_ptr<cTemplateDialog> m_inviteView;
};
