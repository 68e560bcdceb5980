// cTowersManager: every tower of a battle. It keeps the living towers and the wrecks of the
// destroyed ones, builds towers of a kind at a node, gives each frame's bonuses to them, updates
// them (a destroyed tower becomes a wreck in the same frame) and draws their platforms, towers
// and wrecks.
#pragma once

#include "common/serializable.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cWorld;
class cPanZoom;
class cNode;
class cTowerBase;
class cGlow;
class cGameState;
class cHealthBar;
class gfxSprite;
class cFloatedTower;
class cTowerInfo;
class cHeroTowerProperties;
class iHeroSlotsAccess;
struct sShakeParameters;
class cAmenity3;
class cNasty2;
struct sImportantUnitsHighlighter;

class cTowersManager : public iSerializable
{
public:
    // Over game/towers.xml and its element for the current world (none: no wreck sprite, and
    // towers without platform, head or guns).
    cTowersManager(cWorld* world, cPanZoom* panZoom);
    ~cTowersManager() override;
    cTowersManager(const cTowersManager&) = delete;
    cTowersManager& operator=(const cTowersManager&) = delete;

    // A tower of the kind at the node, from the world's element of that world number; placed
    // when a position is given. Kinds 0-3 only (null otherwise). The caller owns it until
    // addTower.
    cTowerBase* createTower(int kind, cNode* node, int worldNumber, const Engine::cVector2* position, bool suppress);
    // Takes the tower into the living list.
    void addTower(cTowerBase* tower);

    // Floating-slot tags: where the dragged tower comes from, which says what it costs.
    enum eFloatingTag
    {
        kFloatingNone = 0,
        // From the towers bar: the root's first price in battle money.
        kFloatingBought = 1,
        // A hero tower from the bar's hero slots: the kind's hero tower price.
        kFloatingHero = 2,
        // Placed without payment.
        kFloatingFree = 3,
        // A living tower picked up from the map while the heroes are placed.
        kFloatingPickedUp = 4,
    };
    // A tower of the kind at its root goes into the floating slot with the tag; the world
    // highlights the places it fits. A hero (while heroes are placed, or a hero dragged out of
    // the bar in battle) is the selected hero slot's tower at its node and level, built whole;
    // while heroes are placed nothing is made without a selected slot.
    void createFloatingTower(int kind, int tag, int worldNumber);
    // Takes the floating tower back out: one picked up from the field stands again on its place
    // (whether or not the heroes are still being placed), unless the manager is being destroyed;
    // any other (bought, or dragged out of a hero slot, which still holds its hero) is deleted.
    // The place highlight goes off; a tower taken back leaves the floating slot visible and no
    // hero slot previewing it.
    void releaseFloatingTower();
    // While down the floating tower follows the point (battlefield units); on release it is
    // placed: paid in battle money, or offered for stars when the money is short (it stands at
    // once and goes again if that payment fails), or deleted on a place too small or taken.
    void placeFloatingTower(bool down, const Engine::cVector2& point, float dt);
    // The not-enough-money dialog of a placement: pay in stars, or cancel (the placed tower goes
    // on the next update).
    void buildTowerForStars();
    void cancelBuildForStars();
    bool isFloating() const;
    cFloatedTower* getFloatedTower() const { return m_floatedTower.get(); }

    // The frame: a refused purchase undone, the panel's command, bonuses, update and wrecks of
    // every living tower, the hints, the selection by the pointer and the floating tower.
    void update(float dt);
    // The highlighter, every living tower's platform (the selected one last, over its range
    // circle), then the wrecks.
    void drawPlatforms();
    // Parts 0 to 3 of every living tower, then every living tower's bars.
    void drawTowers();
    // The floating tower with its range circle (battlefield space).
    void drawFloatingTower();
    // The information panel (screen space), while no tower floats.
    void drawInfoPanel();

    // True while the tower is in either list.
    bool isManagedTower(const cTowerBase* tower) const;
    bool isDestroyed(const cTowerBase* tower) const;
    // Deletes every tower and clears the bonuses.
    void clear();

    void setAutoRepair(bool on);
    // The base upgrades' per-kind bonuses (kinds 0-3), given to the towers each frame.
    void setAttackSpeedBonus(int kind, float value);
    void setDamageBonus(int kind, float value);

    // --- save record ---
    // The living towers, then the wrecks: a count, then per tower its kind, hero record, node
    // depth and own record.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // Reads a whole record before adding anything: a damaged one (short, a kind other than 0-3
    // or 5, a level outside its node, a number that is not finite, an endless count) adds no
    // tower and answers false. A tower whose recorded path no longer leads to a node is skipped.
    bool loadRecord(Engine::iFile* file);

    // --- queries ---
    // Wrecks, then living towers at 99 percent health or less.
    std::vector<Engine::cVector2> getRepairTargetPositions() const;
    std::vector<Engine::cVector2> getAllTowerPositions() const;
    // The living towers' positions without the control towers.
    std::vector<Engine::cVector2> getTowerPositions() const;
    // False when a living tower other than `except` stands on the tower place the point snaps to.
    bool isPlaceFree(const Engine::cVector2& point, const cTowerBase* except) const;
    // The nearest living tower within the range (plus its radius) whose bearing from the origin
    // lies within the half angle (degrees) of the direction (radians); null when none.
    cTowerBase* findTowerInSector(const Engine::cVector2& origin, float range, float direction, float halfAngle) const;
    void playAimingEffectOn(cTowerBase* tower);
    // At its node's last level, and the node has no child.
    bool isAtFinalLevel(const cTowerBase* tower) const;

    // --- upgrade paths, simulated on temporary towers ---
    // Where the tower's upgrades would stop when started at `node` (its own node when null): the
    // levels unlocked in the shop are taken, and at a node's last level the recorded branch, or
    // the only unlocked one, leads on. Null without a node. The tower itself is not changed.
    cNode* findUpgradeStopNode(cTowerBase* tower, cNode* node);
    // Whether anything is left to buy for the tower.
    bool hasAnyUpgrade(cTowerBase* tower);

    // --- changes ---
    // The first `count` living towers other than control towers are disabled; 0 enables every
    // living and destroyed tower again.
    void setTowersDisabled(int count, const sShakeParameters& shake);
    // Deletes every living tower within 5 on both axes of one of the positions.
    void removeTowersAt(const std::vector<Engine::cVector2>& positions);
    // Every living tower finds its node again.
    void refreshTowerConfigs();
    bool hasNoTowersLeft() const { return m_noTowersLeft; }

    // --- service commands ---
    // Pays what the coins allow of the tower's repair price and repairs that much.
    void repairTower(cTowerBase* tower);
    // Every wreck stands again at full health, its commander no longer lost; revive mode on.
    void reviveAll();
    // Every wreck stands again at full health, its commander no longer lost; the glow on.
    void restoreDestroyedTowers();
    // Wrecks glow, and a click on one revives it.
    void setReviveMode(bool on);
    bool isReviveMode() const { return m_reviveMode; }

    // --- upgrades ---
    // One paid upgrade step; branchArg true is branch 0 (the left button). Short of money the
    // star offer opens, and confirmStarUpgrade pays it.
    void upgradeTower(cTowerBase* tower, bool branchArg);
    void confirmStarUpgrade();
    // The hero walk up the recorded path as far as the shop allows; branch true is child 0.
    void heroUpgradeToMax(cTowerBase* tower, bool branch);

    // --- commands of the panel ---
    // Sells the panel's tower (after the sell confirmation).
    void sellSelectedTower();
    // Revives the wreck chosen for it with a revive supply, or asks for the shop.
    void reviveSelected();
    // The level-up-to-max supply on the selected tower, or the shop.
    void useLevelUpMax();
    // The first commander of the store goes into the tower, or a bot commander is offered.
    void assignCommander(cTowerBase* tower);
    // A hero tower picked up from the map went into a hero slot: the slot's hero (none for kind
    // -1) stands in its place, selected.
    void swapInHeroTower(cTowerBase* old, const cHeroTowerProperties& properties);
    // The important units' highlighter (not owned).
    void setHighlighter(sImportantUnitsHighlighter* highlighter) { m_highlighter = highlighter; }
    sImportantUnitsHighlighter* getHighlighter() const { return m_highlighter; }
    // The Halloween modifiers told of every living tower sold or destroyed (not owned; null:
    // none): the amenity with the tower's index among the living towers, the nasty with its
    // index among those other than control towers. The amenity's show is drawn with the
    // platforms.
    void setAmenity(cAmenity3* amenity) { m_amenity = amenity; }
    cAmenity3* getAmenity() const { return m_amenity; }
    void setNasty(cNasty2* nasty) { m_nasty = nasty; }
    cNasty2* getNasty() const { return m_nasty; }
    // The towers bar's hero slots (not owned; null: none).
    void setHeroSlots(iHeroSlotsAccess* slots) { m_heroSlots = slots; }

    // The pointer was the towers' in the last update (the panel, or a hero tower carried).
    bool isInputCaptured() const { return m_inputCaptured; }
    // Something drawn over the battlefield (the world editor's markers) holds pointer 0: the
    // panel's buttons and the choice of a tower leave its press alone until this is cleared, and
    // a panel button the press began on lets go of it (its release clicks nothing).
    void setPointerTaken(bool taken);
    // Towers bought or placed from the hero slots in this battle; one placed while its star
    // payment is asked counts once that payment goes through.
    int getTowersBuilt() const { return m_towersBuilt; }
    cTowerInfo* getTowerInfo() const { return m_towerInfo.get(); }
    // The tower the panel shows, or null.
    cTowerBase* getSelectedTower() const;
    cTowerBase* getPendingPurchase() const { return m_pendingPurchase; }
    cTowerBase* getPendingUpgrade() const { return m_pendingUpgrade; }
    cTowerBase* getPendingRevive() const { return m_pendingRevive; }

    // --- commanders at the end of a battle ---
    // A copy of every living tower's commander goes back to the end of the store, each counted
    // in "commanders_additional".
    void returnCommanders();
    void addKillToCommanders();
    void applyCommandersBattleExperience(int factorKind);

    const std::vector<cTowerBase*>& getTowers() const { return m_towers; }
    const std::vector<cTowerBase*>& getDestroyedTowers() const { return m_destroyedTowers; }
    bool isOnlyFirstKind() const { return m_onlyFirstKind; }
    float getSelectRadiusSquared() const { return m_selectRadiusSquared; }

private:
    // The element of game/towers.xml for a world number (by its shop number), or null.
    Engine::iXML* findWorld(int worldNumber) const;
    // The node of the record's kind reached from its root along the record's path, down its depth.
    cNode* findHeroNode(const cHeroTowerProperties& properties) const;
    // The hero of the record as a tower of its node and level built whole: the node's platform
    // and guns, the level's full health, reload, range and speed, and the record with its
    // experience and commander. Null when its path leads to no node. The caller owns it.
    cTowerBase* createHeroTower(const cHeroTowerProperties& properties, const Engine::cVector2* position);
    // A drag ended (placed or cut off): the floating slot is visible again, no hero slot
    // previews the tower and the place highlight goes off.
    void clearDragMarks();
    // Nothing selected when the panel shows the tower.
    void deselectIfShown(const cTowerBase* tower);
    // The panel lets go of it, the hints forget it, and it is deleted (in no list).
    void deleteTower(cTowerBase* tower);
    // Replaces the tower in the living list by a new one at the node, which takes over its
    // record; the old one is deleted. The new tower, or null when none could be made.
    cTowerBase* replaceTower(cTowerBase* old, cNode* node);
    // The selected hero slot is emptied: its hero now stands as the placed tower, which was built
    // from the slot's record when its drag began.
    void takeSelectedHeroSlot(cTowerBase* tower);
    // The modifiers hear of the living tower that is about to leave the list.
    void tellModifiersTowerGone(const cTowerBase* tower);
    // Acts on a command of the panel for its tower.
    void runPanelCommand(int command, cTowerBase* tower);
    // The hints of the repair and the upgrade, started on a tower that needs them.
    void startTowerHints(cTowerBase* tower);
    // The battle asks for the shop on its supplies page.
    void requestSuppliesShop();
    // A payment in battle money for a tower (its analytics target named): reported, taken from
    // the money and counted in the battle's money spent on towers.
    void payCoins(cGameState& state, int amount, const std::string& target);

    cWorld* m_world = nullptr;
    cPanZoom* m_panZoom = nullptr;
    bool m_destroying = false;
    bool m_noTowersLeft = false;
    bool m_autoRepair = false;
    bool m_reviveMode = false;
    bool m_onlyFirstKind = true;
    float m_selectRadiusSquared = 35.0f * 35.0f;
    Engine::iXML* m_towersXml = nullptr;
    std::vector<cTowerBase*> m_towers;
    std::vector<cTowerBase*> m_destroyedTowers;
    std::unique_ptr<cHealthBar> m_healthBar;
    std::unique_ptr<gfxSprite> m_deadTowerSprite;
    std::unique_ptr<cGlow> m_glow;
    std::unique_ptr<cTowerInfo> m_towerInfo;
    std::unique_ptr<cFloatedTower> m_floatedTower;
    cTowerBase* m_pendingRevive = nullptr;
    cTowerBase* m_pendingUpgrade = nullptr;
    bool m_pendingUpgradeArg = false;
    bool m_confirmingUpgrade = false;
    cTowerBase* m_pendingPurchase = nullptr;
    bool m_purchaseCancelled = false;
    int m_pendingPrice = -1;
    int m_towersBuilt = 0;
    bool m_inputCaptured = false;
    bool m_pointerTaken = false;
    sImportantUnitsHighlighter* m_highlighter = nullptr;
    iHeroSlotsAccess* m_heroSlots = nullptr;
    cAmenity3* m_amenity = nullptr;
    cNasty2* m_nasty = nullptr;
    float m_attackSpeedBonus[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_damageBonus[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// How a towers manager reaches the Halloween modifiers it is told of (setAmenity, setNasty): they
// are built above the units, so each kind installs its calls here when one is made, and the calls
// are there whenever a manager holds one.
void installAmenityCalls(void (*drawMainEffects)(cAmenity3* amenity), void (*onTowerDestroyed)(cAmenity3* amenity, int index));
void installNastyCalls(void (*onTowerDestroyed)(cNasty2* nasty, int index));
