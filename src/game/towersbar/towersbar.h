// cTowersBarV1: the strip at the bottom of the mission screen from which the player drags towers
// onto the battlefield. Two sliding panes (hero pane left, tower pane right) move between a start
// and a target by their toggle buttons or a horizontal drag over their backs; while a tower is
// dragged out of the bar the whole bar sinks and returns on release. In hero-collection mode a
// "done" button ends the collection. Its record in the mission save holds the hero slots'
// properties.
#pragma once

#include "common/serializable.h"
#include "game/towers/importantunitshighlighter.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cHeroSlots;
class cHeroTowerProperties;
class cTowersBarV1;
class cTowerSlot;
class cVerticalHorizontalDragAdnDropBase;
class guiButton;
class guiImage;
class guiManager;

// One pane's movement between its start and its target.
struct sPaneMover
{
    enum
    {
        kAtStart = 0,
        kToTarget = 1,
        kAtTarget = 2,
        kToStart = 3,
        kNone = 4,
    };
    using Callback = void (*)(cTowersBarV1* bar);

    // Applies a pending state (before-change, state, after-change), then moves by the speed;
    // only the horizontal coordinate decides arrival, which lands exactly on the end.
    void update(float dt);
    // Before-change, the state, after-change, and the position of a resting state.
    void snap(int newState, bool callBefore = true);
    // "anchor", "start", "target", "speed", "inverse" of the node, placed by the anchor.
    void read(Engine::iXML* node);
    // Start and target again from the anchor and the raw values; current := start.
    void anchorPoints();

    int m_state = kNone;
    int m_pending = kNone;
    Engine::cVector2 m_speed, m_start, m_target, m_current;
    bool m_inverse = false;
    Callback m_before = nullptr;
    Callback m_after = nullptr;
    cTowersBarV1* m_bar = nullptr;
    unsigned m_anchor = 0;
    Engine::cVector2 m_rawStart, m_rawTarget;
};

class cTowersBarV1 : public iSerializable
{
public:
    enum
    {
        kHidden = 0,
        kAppearing = 1,
        kShown = 2,
        kHiding = 3,
    };

    // Reads "game/towers_bar_v1.xml"; without it the bar is empty: it draws nothing and starts
    // no drag.
    cTowersBarV1();
    ~cTowersBarV1() override;
    cTowersBarV1(const cTowersBarV1&) = delete;
    cTowersBarV1& operator=(const cTowersBarV1&) = delete;

    // One pointer frame: the tower kind whose drag out of the bar starts now, or -1. isHero (may
    // be null) tells whether the kind comes from a hero slot.
    int processInput(float dt, bool* isHero);
    void draw();
    void setHeroCollection(bool on);
    void resetLayout();
    // Shown, no press tracked, and the hero slots take input (no buy dialog open).
    bool isReady() const;
    // True while one of the hero slots' dialogs (buy for stars or coins, not enough, slot
    // availability) is shown.
    bool isDialogShown() const;
    // The hero slots' deck into the game state's slots (the views rebuilt when asked), and back
    // with the views rebuilt.
    void storeHeroSlots(bool rebuild);
    void loadHeroSlots();
    // The commanders recorded as assigned in battle go back to the deck, which is stored with
    // its views rebuilt; the commanders store's battle lists are emptied.
    void restoreBattleCommanders();
    // The tip point of tower slot index + 1 (for the tutorial); unchanged without that slot.
    void getTowerSlotPoint(int index, Engine::cVector2& out);
    // Pane requests of the tutorial and the world script.
    void requestHeroForward();
    void requestTowerForward();

    // The hero slots' record: the count of hero slots, then each slot's hero tower properties
    // from the game state. Nothing without a stream or without hero slots.
    void save(Engine::iFile* file) override;
    void load(Engine::iFile* file) override { loadRecord(file); }
    // load that answers whether the record was whole and sound: a count outside 0..slots total
    // or a damaged properties record fails, and the game state's slots are left as they were.
    bool loadRecord(Engine::iFile* file);
    // The record's reader: the count (0..slotsTotal) and as many whole properties records; false
    // and nothing read for anything else.
    static bool readRecord(Engine::iFile* file, int slotsTotal, std::vector<cHeroTowerProperties>& out);

    // --- state, for the mission screen and tests ---
    bool isLoaded() const { return m_loaded; }
    int getHideState() const { return m_hideState; }
    float getHideOffset() const { return m_hideOffset; }
    float getHideDelta() const { return m_hideDelta; }
    float getHideLength() const { return m_hideLength; }
    int getPressedShopNumber() const { return m_pressedShopNumber; }
    bool isHeroCollection() const { return m_heroCollection; }
    int getSlotsTotal() const;
    cHeroSlots* getHeroSlots() const { return m_heroSlots.get(); }
    sImportantUnitsHighlighter& getHighlighter() { return m_highlighter; }
    // Hero slots holding a hero tower.
    int countFilledHeroSlots() const;
    // The hero pane (its slots, backing and toggle) shows: a hero slot is filled, or the hero
    // collection is open.
    bool isHeroPaneShown() const { return countFilledHeroSlots() > 0 || m_heroCollection; }
    cTowerSlot* getTowerSlot(int index) const;
    guiButton* getDoneButton() const { return m_doneButton; }
    guiButton* getLeftButton() const { return m_leftButton; }
    guiButton* getRightButton() const { return m_rightButton; }
    sPaneMover& getHeroMover() { return m_heroMover; }
    sPaneMover& getTowerMover() { return m_towerMover; }

private:
    static void heroBefore(cTowersBarV1* bar);
    static void heroAfter(cTowersBarV1* bar);
    static void towerBefore(cTowersBarV1* bar);
    static void towerAfter(cTowersBarV1* bar);
    static void onHeroForward(guiButton* button);
    static void onHeroBack(guiButton* button);
    static void onTowerForward(guiButton* button);
    static void onTowerBack(guiButton* button);

    void loadLayout(Engine::iXML* root);
    void computeHeroStart();
    void computeHeroTarget();
    void computeTowerStart();
    void snapPanes();
    void placeHeroPane(const Engine::cVector2& p);
    void placeTowerPane(const Engine::cVector2& p);
    void placePanes();
    void runHideAnimation(float dt);
    void doneSequence();
    // True when the point lies in the back's touch rectangle.
    bool isInsideBack(guiImage* back, const Engine::cVector2& size, const Engine::cVector2& point) const;
    // A horizontal drag over a pane's back scrolls that pane; the other pane moves on by dt.
    void dragPanes(const Engine::cVector2& pointer, float dt);

    bool m_loaded = false;
    int m_hideState = kShown;
    float m_hideOffset = 0.0f;
    float m_hideDelta = 0.0f;
    guiButton* m_leftButton = nullptr;
    guiImage* m_leftBack = nullptr;
    guiButton* m_rightButton = nullptr;
    guiImage* m_rightBack = nullptr;
    guiButton* m_doneButton = nullptr;
    Engine::cVector2 m_leftBackSize, m_rightBackSize;
    std::unique_ptr<guiManager> m_rightManager;
    std::unique_ptr<guiManager> m_leftManager;
    sPaneMover m_heroMover;
    sPaneMover m_towerMover;
    std::unique_ptr<cVerticalHorizontalDragAdnDropBase> m_drag;
    Engine::cVector2 m_heroBaseStart, m_towerBaseStart;
    bool m_heroDragged = false;
    bool m_towerDragged = false;
    bool m_pressIdle = true;
    bool m_heroCollection = false;
    int m_pressedKind = 0;
    bool m_pressedIsHero = false;
    int m_pressedShopNumber = 0;
    bool m_pressPending = false;
    float m_tipWidth = 200.0f;
    float m_hideLength = 5.0f;
    Engine::cVector2 m_tipDelta, m_leftTipDelta;
    Engine::cVector2 m_pressPosition;
    std::vector<std::wstring> m_tipTexts;
    int m_paneToRestore = 0;
    // The bar's document: the hero slots rebuild their views from it.
    Engine::iXML* m_root = nullptr;
    std::unique_ptr<cHeroSlots> m_heroSlots;
    sImportantUnitsHighlighter m_highlighter;
};
