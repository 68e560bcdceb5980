// cCommanderManagementView: the dialog in which the player looks after one hero: a hero tower with
// its commander (from the hero collection or a deck slot) or a commander alone (from the
// commanders collection). It shows the commander's panel, the skills and the currencies bar,
// writes every change of the hero back to where it came from, and sells the hero tower after a
// confirmation (cConfirmationHeroSale): the player gets stars, the tower goes, and its commander
// joins the commanders collection.
#pragma once

#include "common/herotowerproperties.h"
#include "ui/templatedialog.h"

#include <memory>

class cCommanderInfoControl;
class cConfirmationHeroSale;
class cCurrenciesInfoBar;
class cSkillSelector;
class cTowersListControl;
class guiButton;

class cCommanderManagementView : public cTemplateDialog
{
public:
    // Where the shown hero comes from; any other value writes nothing back.
    enum : int
    {
        kFromCollection = 0,
        kFromDeck = 1,
        kFromCommanders = 2,
        kNowhere = 3,
    };

    // Keeps the lists (not owned; any may be null) and loads "shop/commander_management_view.xml".
    cCommanderManagementView(cTowersListControl* heroCollection, cTowersListControl* deck, cTowersListControl* commanders);
    ~cCommanderManagementView() override;

    // The dialog, then the panel, the skills, the sale button again and the currencies bar.
    void draw() override;
    // While shown, the panel, the skills and the bar; then the dialog's update. The back key
    // closes the view as its close button does.
    int update(float dt) override;
    // The dialog's layout, then the panel ("friend_info"), the skills ("skill_selector") and the
    // bar ("currencies_info_bar") from their elements.
    void load(Engine::iXML* node) override;
    // The sale and close buttons' listeners; the developer buttons do nothing.
    void onLoaded() override;
    // showLocked(0).
    void show() override;

    // Shows the view; a locked (non-zero) view has no sale button, no currencies bar and offers
    // no skill to buy. The hero's news are marked seen.
    void showLocked(int locked);
    // Shows a copy of the tower, which came from that place and index (null pointers: 0, -1,
    // false).
    void setHero(const cHeroTowerProperties& tower, const int* mode, const int* index, const bool* panelFlag);
    void setLists(cTowersListControl* heroCollection, cTowersListControl* deck, cTowersListControl* commanders);
    // Writes the tower back to the shown hero's place (nothing for another mode, a place that no
    // longer exists or without a game state), then shows it.
    void storeHero(const cHeroTowerProperties& tower);
    // The shown commander's experience counts as seen.
    void markExperienceSeen();
    // The stars the shown hero sells for: the sale cost of its upgrade total; 0 without a
    // commander.
    int getSalePrice() const;
    // Removes the sold hero tower from its place; its commander (when it has one) joins the
    // commanders collection and the view shows it alone, else the view closes. False when there
    // was no tower to remove.
    bool removeHero();
    // The bank on its buy or conversion page; nothing without a bank.
    void openBankBuyPage();
    void openBankConversionPage();

    // "release" of "remove_hero_btn": a new sale confirmation is shown.
    static void onRemoveHeroPressed(guiButton* button);
    // "release" of "close_btn": the view hides and writes the hero back.
    static void onClosePressed(guiButton* button);
    void closeView();

    const cHeroTowerProperties& getHero() const { return m_hero; }
    int getMode() const { return m_mode; }
    int getIndex() const { return m_index; }
    int getLocked() const { return m_locked; }
    cCommanderInfoControl* getInfoPanel() const { return m_infoPanel.get(); }
    cSkillSelector* getSkillSelector() const { return m_skillSelector.get(); }
    cCurrenciesInfoBar* getCurrenciesBar() const { return m_currenciesBar.get(); }
    cConfirmationHeroSale* getSaleConfirmation() const { return m_saleConfirmation.get(); }

private:
    // The list rebuilds at its next update (its own slot's listener may be running now).
    void markRebuild(cTowersListControl* list);
    // The list rebuilds now: the page under the view is drawn but not updated while the view is
    // open, and a sale moves the heroes that its slots show.
    void rebuildNow(cTowersListControl* list);

    std::unique_ptr<cCommanderInfoControl> m_infoPanel;
    std::unique_ptr<cSkillSelector> m_skillSelector;
    cTowersListControl* m_heroCollectionList;
    cTowersListControl* m_deckList;
    cTowersListControl* m_commandersList;
    int m_mode = kFromCollection;
    int m_index = -1;
    cHeroTowerProperties m_hero;
    std::unique_ptr<cConfirmationHeroSale> m_saleConfirmation;
    std::unique_ptr<cCurrenciesInfoBar> m_currenciesBar;
    int m_locked = 0;
    // Set when the close button's listener ran in this update.
    bool m_closeHandled = false;
};

// The question before a hero is sold, with the price in its caption.
class cConfirmationHeroSale : public cTemplateDialog
{
public:
    // Loads "game/confirmation_sale_of_hero.xml"; the caption's "%d" becomes the view's price.
    explicit cConfirmationHeroSale(cCommanderManagementView* view);
    ~cConfirmationHeroSale() override;

    // The confirm and cancel buttons' listeners.
    void onLoaded() override;
    // The dialog's update; the back key cancels.
    int update(float dt) override;

    // Sells: the hero goes, the stars come, the profile is saved once.
    static void onConfirmPressed(guiButton* button);
    static void onCancelPressed(guiButton* button);

    void confirm();

private:
    cCommanderManagementView* m_view;
    bool m_cancelHandled = false;
};
