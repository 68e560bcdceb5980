// The shop's base-upgrades column: cPageBaseUpgrades, the tab page with the branch selector
// buttons, and cPageBaseUpgrade, the panel that shows the selected branch (A, B or D), the
// selected node's name, description and next rank, and the buy button.
#pragma once

#include "shop/shopcolumnpage.h"
#include "vector2.h"

#include <memory>
#include <string>
#include <vector>

class cBaseUpgradeStars;
class cEmitter;
class cPageBaseUpgradeSub;
class cPriceButton;
class guiButton;
class guiManager;
class guiText;

class cPageBaseUpgrade : public cShopPage
{
public:
    // The panel from the page node's "page_base_upgrades" and a branch page for the "pages"
    // children 0, 1 and 3 (branches A, B and D); every widget at the origin.
    cPageBaseUpgrade(Engine::iXML* page, const Engine::cVector2& origin);
    ~cPageBaseUpgrade() override;

    cPageBaseUpgrade(const cPageBaseUpgrade&) = delete;
    cPageBaseUpgrade& operator=(const cPageBaseUpgrade&) = delete;

    void draw() override;
    // True when an action failed and the column should act on getFailure().
    bool update(float dt) override;

    // Shows the branch page at that position (the others hidden; without fades when instant).
    void selectBranch(int position, bool instant);
    // The texts, price, buy button and rank icon of the selected node.
    void refresh();
    void setOffset(const Engine::cVector2& origin);
    // The share of branches bought whole, in per cent (integer division).
    int getCompletionPercent() const;

    // Why the last action failed: 1 stars short for a purchase, 2 coins short, 0 otherwise.
    int getFailure() const { return m_failure; }
    int getSelected() const { return m_selected; }
    const std::vector<cPageBaseUpgradeSub*>& getBranches() const { return m_branches; }
    cPageBaseUpgradeSub* getSelectedBranch() const;
    cPriceButton* getBuyButton() const { return m_buyButton; }
    cPriceButton* getAccelerateButton() const { return m_accelerateButton; }
    cBaseUpgradeStars* getStars() const { return m_stars; }
    guiText* getTitle() const { return m_title; }
    guiText* getDescription() const { return m_description; }
    guiText* getUnavailable() const { return m_unavailable; }

    static void onBuyPressed(guiButton* button);
    static void onBuyReleased(guiButton* button);

private:
    void loadPanel(Engine::iXML* panel);

    int m_failure = 0;
    int m_selected = 0;
    guiText* m_title = nullptr;
    guiText* m_description = nullptr;
    guiText* m_unavailable = nullptr;
    cBaseUpgradeStars* m_stars = nullptr;
    cPriceButton* m_buyButton = nullptr;
    cPriceButton* m_accelerateButton = nullptr;
    std::unique_ptr<guiManager> m_widgets;
    std::vector<cPageBaseUpgradeSub*> m_branches;
    Engine::cVector2 m_starsHome;
};

class cPageBaseUpgrades : public cShopColumnPage
{
public:
    cPageBaseUpgrades(int id, cTabbedControlBase* owner, const std::string& name);
    ~cPageBaseUpgrades() override;

    // The page, the panel and the selector buttons from the current shop's "worlds" entry, then
    // the remembered branch; nothing at all without an entry.
    void load(Engine::iXML* node) override;
    void draw() override;
    // The clicked child's id; nothing while the towers column's lock value is above 0.
    int update(float dt) override;

    cPageBaseUpgrade* getUpgradePage() const { return m_upgradePage.get(); }
    cEmitter* getGlow() const { return m_glow; }

private:
    std::unique_ptr<cPageBaseUpgrade> m_upgradePage;
    cEmitter* m_glow = nullptr;
};
