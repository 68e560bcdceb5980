// cMissionGoalsView: the panel shown before a mission starts: the world's title and the
// mission's number, the enemy kinds the mission sends with their counts, the player's hero deck,
// "accept" to start the mission and "close" to go back. Its owner creates it hidden, gives it
// the mission, shows it, updates it every frame and deletes it once getResult is 1 (start) or
// 2 (back). Making the mission's goals record hands out the mission's starting supplies the
// first time the mission is opened.
#pragma once

#include "ui/guiunion.h"

#include <memory>

namespace Engine
{
    class cXML;
}

class cMissionEnemiesTypes;
class cMissionHeroes;
class cTemplateDialog;
class guiButton;
struct sMissionGoals;

class cMissionGoalsView : public guiUnion
{
public:
    // The layout of the current world ("game/mission_halloween_view.xml" for the holiday world
    // "APP_SETTINGS_HOLIDAY_3_WORLD", else "game/mission_goals_view.xml"), hidden. Without a game
    // state or a layout the view is empty: only the back key ends it.
    cMissionGoalsView();
    ~cMissionGoalsView() override;

    // The union, then the enemy panel and the hero deck.
    void draw() override;
    // The back key (result 2), a pending refresh, the union's update and the hero hint; the id
    // of the child clicked this frame.
    int update(float dt) override;
    // The enemy panel from "enemies_types", the hero deck from "heroes_deck", then the union.
    void load(Engine::iXML* node) override;
    // The union's placement, the hero deck on the screen and the enemy panel.
    void relayout() override;
    // Binds "accept" and "close".
    void onLoaded() override;
    // Takes down the hint bubbles, then deactivates (hide) or activates (show) the view.
    virtual void hide();
    virtual void show();

    // Reads the mission's goals record, fills the captions and shows the accept button's first
    // face, then refreshes the panels.
    void setMission(int worldIndex, int mission);
    // Refills the enemy panel and the hero deck and chooses which prompt shows.
    void refresh();
    // 0 undecided, 1 start the mission, 2 back.
    int getResult() const { return m_result; }

    // "release" listeners (data: the view).
    static void onAccept(guiButton* button);
    static void onClose(guiButton* button);
    // Handlers of the hero collections' buttons, which the default layouts leave out.
    static void onEdit(guiButton* button);
    static void onOpenCollections(guiButton* button);
    // What opens the shop on its collections tab (the shop lives above this library).
    static void setOpenCollectionsHook(void (*open)());
    // What makes the collections edit view that onEdit opens (it lives above this library):
    // a loaded, hidden dialog, or null.
    static void setEditViewFactory(cTemplateDialog* (*create)());

    const sMissionGoals* getGoals() const { return m_goals.get(); }
    cMissionEnemiesTypes& getEnemyTypes() { return *m_enemyTypes; }
    cMissionHeroes& getHeroes() { return *m_heroes; }
    bool isAskedOnce() const { return m_askedOnce; }
    // The collections edit view onEdit opened last (kept until the next one or the view goes).
    cTemplateDialog* getCollectionsEditView() const { return m_collectionsEditView.get(); }

private:
    static cMissionGoalsView* viewOf(guiButton* button, void (*listener)(guiButton*));
    // The first or second face (caption) of "accept" shown, the other hidden.
    void showAcceptFace(size_t face);
    // One trace line of what the view shows: its captions, enemy counts and deck.
    void traceShown();
    // Tip 11 over the first deck hero without a commander, while hint 14 is at its start.
    void updateHeroHint();

    // Declared first, so that it outlives the panels and the deck that point into it.
    std::unique_ptr<Engine::cXML> m_layout;
    std::unique_ptr<cMissionHeroes> m_heroes;
    std::unique_ptr<cMissionEnemiesTypes> m_enemyTypes;
    std::unique_ptr<sMissionGoals> m_goals;
    std::unique_ptr<cTemplateDialog> m_collectionsEditView;
    int m_result = 0;
    bool m_askedOnce = false;
    bool m_needsRefresh = false;
};
