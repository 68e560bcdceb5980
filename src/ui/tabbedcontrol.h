// Tabbed controls: cTabbedControlBase shows one of several pages at a time; each page
// (cTabbedControlPageBase) is a container whose content children show only while it is active
// and whose "tab_button" lives in a manager of its own, so the tab is drawn, hit and enabled
// apart from the content and always selects its page.
#pragma once

#include "signals.h"
#include "ui/guiunion.h"

#include <memory>
#include <string>
#include <vector>

class cTabbedControlPageBase;
class guiButton;

class cTabbedControlBase : public guiUnion
{
public:
    // "deep", then the union's keys and children from the node.
    cTabbedControlBase(int id, Engine::iXML* node);
    // Deletes the pages and the connected slot.
    ~cTabbedControlBase() override;

    // The union, then every page in order.
    void draw() override;
    // The union's update, then every page's; only the union's result is returned (pages act
    // through their buttons' listeners).
    int update(float dt) override;

    // Appends a page; the control owns it from now on.
    void addPage(cTabbedControlPageBase* page);
    // The index of the first active page; -1 when none is.
    int getActivePageIndex() const;
    // Activates the pages of that name (every other page is deactivated), then tells the
    // connected slot the index of the page active before (-1 for none).
    void selectPage(const std::string& name);
    // Activates that page and deactivates the others; nobody is told (a tab click).
    void selectPage(cTabbedControlPageBase* page);

    const std::vector<cTabbedControlPageBase*>& getPages() const { return m_pages; }

    // Told the previously active page's index after a selection by name; one slot at most.
    cSingleSignal1<int> m_onPageChanged;

private:
    std::vector<cTabbedControlPageBase*> m_pages;
};

class cTabbedControlPageBase : public guiUnion
{
public:
    // Inactive, without a tab yet.
    cTabbedControlPageBase(int id, cTabbedControlBase* owner, const std::string& name);
    // Deletes the tab manager with the tab button.
    ~cTabbedControlPageBase() override;

    // The content while active, then the tab in every case.
    void draw() override;
    // The content while active; the tab only when the content took nothing.
    int update(float dt) override;
    // Shows or hides the content, (de)activates the page and gives the tab the selected (1) or
    // unselected (0) state group. The page's own visible flag is not changed.
    void setVisible(bool visible) override;
    // The union's load, then the "tab_button" child moved into the tab manager in place of the
    // tab of an earlier load.
    void load(Engine::iXML* node) override;
    // A release on the tab selects the page.
    void onLoaded() override;
    // Enables or disables the content; the tab stays enabled, so a disabled page can still be
    // selected.
    virtual void setPageEnabled(bool enabled);

    // Selects this page through its owner.
    void select();
    bool isActive() const { return m_active; }
    const std::string& getName() const { return m_name; }
    int getTabButtonId() const { return m_tabButtonId; }
    // The tab button, or null.
    guiButton* getTabButton() const;
    // The manager that holds the tab.
    const guiManager& getTabManager() const { return *m_tabManager; }

private:
    // The tab's "release" listener: selects the page registered with it and quiets the
    // tool-tip.
    static void onTabReleased(guiButton* button);

    bool m_active = false;
    std::string m_name;
    cTabbedControlBase* m_owner;
    int m_tabButtonId = 0;
    std::unique_ptr<guiManager> m_tabManager;
};
