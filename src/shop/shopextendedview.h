// cShopExtendedView: the shop screen (application mode 4), a dialog built from
// "shop/shop_extended_view.xml" each time the mode is entered: the column tabs, the lock
// overlays, the counters, close and, between two missions, continue to the next mission's goals.
#pragma once

#include "bank/delayedbankpage.h"
#include "common/loader/screen.h"
#include "ui/templatedialog.h"

#include <string>

class cMissionGoalsView;
class cParticleEffect;
class cTabbedControlBase;
class cTabbedControlPageBase;
class guiButton;

class cShopExtendedView : public cTemplateDialog, public cScreen
{
public:
    // Empty; opens back onto the selection screen (mode 2) until an opener says otherwise.
    cShopExtendedView();
    ~cShopExtendedView() override;

    // Entering mode 4: the shop's textures precached without the loading bar.
    void enter() override { beginLoading(); }
    void beginLoading();
    // One precache step; the step that finishes it builds and shows the view (true).
    bool loadPending() override;
    // Gives back the textures, deletes what load built and saves the game state.
    void unloadAll() override;

    void draw() override;
    int update(float dt) override;
    void load(Engine::iXML* node) override;
    void onLoaded() override;
    guiObject* createChild(Engine::iXML* node, const std::string& type) override;
    void show() override;
    void close() override;

    // The column page of a "shop_column" node's "type"; null (with a warning) for another type.
    cTabbedControlPageBase* createColumnPage(cTabbedControlBase* tabs, Engine::iXML* column);
    // Opens the current mission's goals view over the shop.
    bool openMissionGoals();
    // "continue" while the view has children, else null.
    guiObject* getContinueButton();

    // Set by whoever opens the shop, before mode 4 is entered.
    void setReturnMode(int mode) { m_returnMode = mode; }
    void setBetweenMissions(bool between) { m_betweenMissions = between; }
    int getReturnMode() const { return m_returnMode; }
    bool isBetweenMissions() const { return m_betweenMissions; }
    // Other code asks the open shop to close by storing the "close" child's id here.
    void requestClose(int childId) { m_closeRequest = childId; }

    cTabbedControlBase* getTabControl() const { return m_tabControl; }
    cMissionGoalsView* getMissionGoalsView() const { return m_missionGoalsView; }
    guiUnion* getLockOverlay(int value) const { return value >= 1 && value <= 4 ? m_lockOverlays[value - 1] : nullptr; }

    // A bank request from the shop's pages: the page shown after a delay while the counter of
    // that name glows; a counter that is missing or not a counting text arms nothing.
    void requestBankPage(const char* pageName, const char* counterName);
    const sDelayedBankPage& getDelayedBankPage() const { return m_delayedBankPage; }

    static void onContinueReleased(guiButton* button);
    void onTabChanged(int previous, std::uint32_t extra);

private:
    void continueTutorials();
    void leaveTo(int mode, bool releaseOld);

    int m_returnMode = 2;
    bool m_betweenMissions = false;
    cTabbedControlBase* m_tabControl = nullptr;
    cMissionGoalsView* m_missionGoalsView = nullptr;
    guiUnion* m_lockOverlays[4] = {nullptr, nullptr, nullptr, nullptr};
    sDelayedBankPage m_delayedBankPage;
    int m_closeRequest = 0;
    cParticleEffect* m_topParticles = nullptr;
    // The column whose showing the trace gave last.
    std::string m_tracedPage;
};

// The shop screen, or null before the staged initialisation makes it.
cShopExtendedView* getShopView();
