// The bank dialog and its not-enabled notice.
#include "bank/bankdialog.h"

#include "bank/buyoffers.h"
#include "bank/conversionpage.h"
#include "bank/freepage.h"
#include "common/adpopup.h"
#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/shellservices.h"
#include "common/shellstate.h"
#include "common/tutorial.h"
#include "common/tutorialmanager.h"
#include "common/xmlrelease.h"
#include "controls/dialog.h"
#include "events/seasonalmanagers.h"
#include "game/animatedtext.h"
#include "gui/guibutton.h"
#include "gui/guitext.h"
#include "ui/guibuttonex.h"
#include "ui/guiscissors.h"

#include "debug.h"
#include "engine/reportsystem.h"
#include "xml/xml.h"

namespace
{
    const char* const kLayout = "bank/bank.xml";
    // The constructor reads these by index, so their order must match the ids taken there: 0 buy,
    // 1 conversion, 2 free, 3 lives.
    const char* const kTabs[4] = {"buy", "conversion", "free", "buy_healths"};
    constexpr int kBankTutorial = 10;

    // Matches any spelling of one page: the name now in force, the plain base or a seasonal
    // variant. For the base "buy_page" both "buy_page" and "buy_page_newyear" match, whatever the
    // season.
    bool isOneOf(const std::string& name, const char* current, const char* base)
    {
        const std::string plain = base;
        return name == current || name == plain || name == plain + "_halloween" || name == plain + "_newyear";
    }

    // The variant of a buy or conversion page for the season in force: the Halloween one while
    // the Halloween event collects (its state 1), else the New Year one while that collects,
    // else the plain page.
    std::string seasonal(const std::string& base)
    {
        if (const cHalloween2014Manager* halloween = getHalloween2014Manager(); halloween && halloween->getEventState() == 1)
            return base + "_halloween";
        if (const cNewYear2015Manager* newYear = getNewYear2015Manager(); newYear && newYear->getEventState() == 1)
            return base + "_newyear";
        return base;
    }

    // The shell's exit confirmation stands over every screen and dialog while it is shown.
    bool isShellBlocking()
    {
        cDialog* confirmation = getExitConfirmation();
        return confirmation && confirmation->isShown();
    }

    void hookShowPage(cBankDialog* bank, const std::string& page)
    {
        bank->showPage(page);
    }

    int hookCountFreeOffers(cBankDialog* bank)
    {
        return bank->countNewFreeOffers();
    }
}

// ---- cNoenableDialog ----

cNoenableDialog::cNoenableDialog(Engine::iXML* node)
{
    if (node)
        load(node);
}

int cNoenableDialog::update(float dt)
{
    const int clicked = cTemplateDialog::update(dt);
    if (clicked == 0)
        return 0;
    if (clicked == getChildId("ok"))
        hide();
    return getId();
}

// ---- cBankDialog ----

cBankDialog::cBankDialog()
{
    // The hooks go in before the layout is read, so they are installed even when the constructor
    // returns early for a missing layout.
    sBankHooks hooks;
    hooks.showPage = &hookShowPage;
    hooks.countNewFreeOffers = &hookCountFreeOffers;
    setBankHooks(hooks);
    Engine::debugLog("cBankDialog: a bank is built");

    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cBankDialog: \"%s\" is missing; the bank is empty", kLayout);
        return;
    }
    // The load reaches this class's createChild, which builds the pages and the counters. The
    // lookups by name below depend on it having run.
    load(document);
    for (const char* hidden : {"buy", "free"})
        if (guiObject* tab = getChild(hidden))
        {
            // Only the tabs are hidden and disabled; their pages can still be opened by name
            // through showPage.
            tab->setVisible(false);
            tab->setEnabled(false);
            if (auto* button = dynamic_cast<guiButton*>(tab))
                button->setPressed(false);
        }
    refreshCounters();
    Engine::iXML* noenable = nullptr;
    document->getChild("noenable", noenable);
    // The notice is made even when the layout has no "noenable" node; it is then an unloaded
    // dialog, not a null pointer. The bank owns it.
    m_noenableDialog = new cNoenableDialog(noenable);
    setCloseButtonId(getChildId("close"));
    // Released only now, because the notice was loaded from a node inside this document.
    releaseXml(document);

    // The ids are looked up once here, and update compares each click with them.
    m_buyTabId = getChildId(kTabs[0]);
    m_conversionTabId = getChildId(kTabs[1]);
    m_freeTabId = getChildId(kTabs[2]);
    m_closeId = getChildId("close");
    m_buyHealthsTabId = getChildId(kTabs[3]);
    m_buyHealthsTab = getChild(kTabs[3]);
    m_buyCoinsButton = getChild("btn_buy_coins");
    m_buyStarsButton = getChild("btn_buy_stars");
    for (guiObject* button : {m_buyCoinsButton, m_buyStarsButton})
        if (button)
            button->setVisible(false);
}

cBankDialog::~cBankDialog()
{
    // A pending request can hold one of the counters, which are children of this bank, so it is
    // cancelled while they still exist.
    m_delayedPage.cancel();
    delete m_secondDialog;
    delete m_noenableDialog;
}

void cBankDialog::refreshCounters()
{
    // Without a game state both counters read 0.
    const cGameState* state = getGameState();
    if (auto* stars = dynamic_cast<cAnimatedText*>(getChild("info_stars")))
        stars->setValue(state ? state->getStars() : 0, true);
    if (auto* coins = dynamic_cast<cAnimatedText*>(getChild("info_coins")))
        coins->setValue(state ? state->getCoins() : 0, true);
}

void cBankDialog::show()
{
    cTemplateDialog::show();
    // A bank that cannot open (no dialog manager, no layout) stays hidden; asking for the page
    // then would ask to show it again, without end.
    if (!isVisible())
        return;
    showPage(getCurrentBuyPageName());
}

void cBankDialog::showPage(const std::string& pageName)
{
    // show calls showPage again for the buy page once the bank is visible, and then this call goes
    // on with its own page. Asking a hidden bank for the conversion page therefore passes through
    // the buy page first and reports "show_bank" for both.
    if (!isVisible())
    {
        clearAdPopupState();
        setBannerShown(false);
        show();
    }
    // The season is looked up at each request, and the current name is changed before the page is
    // chosen. With "buy_page" asked for while Halloween collects, the current name becomes
    // "buy_page_halloween" and that is the page opened. A name of another kind leaves both current
    // names alone.
    if (isOneOf(pageName, getCurrentBuyPageName(), "buy_page"))
        setCurrentBuyPageName(seasonal("buy_page"));
    if (isOneOf(pageName, getCurrentConversionPageName(), "conversion_page"))
        setCurrentConversionPageName(seasonal("conversion_page"));
    // The name asked for stands for the page now in force.
    std::string page = pageName;
    if (isOneOf(pageName, getCurrentBuyPageName(), "buy_page"))
        page = getCurrentBuyPageName();
    else if (isOneOf(pageName, getCurrentConversionPageName(), "conversion_page"))
        page = getCurrentConversionPageName();

    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_bank", "tab", page.c_str(), static_cast<const char*>(nullptr));
    const bool allowed = getGameState() && cGameState::isBuyHealthsAllowed();

    // A name without a child in the layout, or whose child is no guiUnion, is passed over.
    auto deactivate = [this](const char* name) {
        if (auto* child = dynamic_cast<guiUnion*>(getChild(name)))
            child->setActive(false);
    };
    // The current names and the whole name list are both switched off, so the page of a season
    // that has just ended does not stay active beside the new one.
    for (const char* current : {getCurrentBuyPageName(), getCurrentConversionPageName(), getCurrentFreePageName(),
                                getCurrentBuyHealthsPageName()})
        deactivate(current);
    for (int i = 0; i < kBankPageNameCount; ++i)
        deactivate(getBankPageName(i));
    // The lives page is activated only while it is allowed. Asked for at another time, it stays
    // inactive like the rest.
    if (page != getCurrentBuyHealthsPageName() || allowed)
        if (auto* shown = dynamic_cast<guiUnion*>(getChild(page)))
            shown->setActive(true);

    for (const char* tab : kTabs)
        if (auto* button = dynamic_cast<guiButton*>(getChild(tab)))
            button->setState(1);
    const bool goods = page == getCurrentBuyHealthsPageName();
    for (guiObject* button : {m_buyCoinsButton, m_buyStarsButton})
        if (button)
            button->setVisible(goods);

    if (cTutorialManager* tutorials = getTutorialManager())
    {
        // The tutorial is created only when it is neither done nor already there. Until it reaches
        // step 3, each page change sets it to step 2 on the free page and to step 1 on any other;
        // from 3 on, changing pages no longer moves it.
        if (!tutorials->isDone(kBankTutorial) && !tutorials->getTutorial(kBankTutorial))
            tutorials->createTutorial(kBankTutorial);
        if (cTutorial* tutorial = tutorials->getTutorial(kBankTutorial); tutorial && tutorial->getStep() < 3)
            tutorial->setStep(page == getCurrentFreePageName() ? 2 : 1);
    }
}

void cBankDialog::showPageDelayed(const std::string& pageName, bool openFirst)
{
    if (openFirst)
        showPage(pageName);
    const char* counter = pageName == getCurrentBuyPageName() ? "info_coins" : "info_stars";
    m_delayedPage.arm(sDelayedBankPage::kDelay, pageName, dynamic_cast<cAnimatedText*>(getChild(counter)));
}

cFreePage* cBankDialog::getFreePage()
{
    return dynamic_cast<cFreePage*>(getChild(getCurrentFreePageName()));
}

int cBankDialog::countNewFreeOffers()
{
    cFreePage* page = getFreePage();
    return page && !page->isVisible() ? page->countNewFreeOffers() : 0;
}

int cBankDialog::update(float dt)
{
    // While the confirmation stands, the whole update is skipped: clicks are not read and the
    // delay of a pending page does not run.
    if (isShellBlocking())
        return 0;
    // Set at each update, so the tab follows the permission while the bank is open.
    if (m_buyHealthsTab && getGameState())
        m_buyHealthsTab->setVisible(cGameState::isBuyHealthsAllowed());
    // Runs before the clicks are read, so a tab clicked in the same update has the last word over
    // a delayed page falling due.
    m_delayedPage.advance(dt);

    const int offers = countNewFreeOffers();
    if (auto* number = dynamic_cast<guiText*>(getChild("number")))
        number->setText(std::to_wstring(offers));
    setChildVisible("number", offers > 0);
    setChildVisible("number_back", offers > 0);
    refreshCounters();

    // Taken after the delay has advanced and before the base update, since listeners run there may
    // arm a new request. A value unchanged at the end means that the click armed none.
    const unsigned armedBefore = m_delayedPage.m_armed;
    const int clicked = cTemplateDialog::update(dt);
    if (clicked == 0)
        return 0;
    if (clicked == m_buyTabId)
        showPage(getCurrentBuyPageName());
    else if (clicked == m_conversionTabId)
        showPage(getCurrentConversionPageName());
    else if (clicked == m_freeTabId)
        showPage(getCurrentFreePageName());
    else if (clicked == m_buyHealthsTabId)
        showPage(getCurrentBuyHealthsPageName());
    else if (clicked == m_closeId && isVisible())
        hide();
    // A click drops the request pending before it, not one that it made (a trade short of
    // coins asks for the buy page that way).
    if (m_delayedPage.m_armed == armedBefore)
        m_delayedPage.cancel();
    return getId();
}

void cBankDialog::onLoaded()
{
    // This listener can hide the bank within the base update, so update itself hides on the close
    // id only while the bank is still visible.
    addActionListener("close", "release", &cBankDialog::onClose, 0);
}

void cBankDialog::onClose(guiButton*)
{
    if (cBankDialog* bank = getBankDialog())
        bank->hide();
}

// The button listeners are static and get no bank as data, so they look it up and do nothing when
// there is none.
void cBankDialog::onBuyCoins(guiButton*)
{
    if (cBankDialog* bank = getBankDialog())
        bank->showPage(getCurrentBuyPageName());
}

void cBankDialog::onBuyStars(guiButton*)
{
    if (cBankDialog* bank = getBankDialog())
        bank->showPage(getCurrentConversionPageName());
}

guiObject* cBankDialog::createChild(Engine::iXML* node, const std::string& type)
{
    // The base's widget kinds come first; only types that it does not make are tried below. Page
    // types are matched like page names, so a "buy_page_halloween" node becomes a cBuyPage just as
    // "buy_page" does.
    if (guiObject* made = cTemplateDialog::createChild(node, type))
        return made;
    const int id = getNextChildId();
    if (isOneOf(type, getCurrentBuyPageName(), "buy_page"))
        return new cBuyPage(id, node);
    if (isOneOf(type, getCurrentConversionPageName(), "conversion_page"))
        return new cConvertionPage(id, node);
    if (isOneOf(type, getCurrentBuyHealthsPageName(), "buy_healths_page"))
        return new cBuyHealthsPage(id, node);
    if (isOneOf(type, getCurrentFreePageName(), "free_page"))
        return new cFreePage(id, node);
    if (type == "animated_text")
        return new cAnimatedText(id, node);
    if (type == "scissors")
        return new cGuiScissors(id, node);
    if (type == "btn_buy_coins" || type == "btn_buy_stars")
    {
        auto* button = new guiButtonEx(id, node);
        button->addActionListener("press", type == "btn_buy_coins" ? &onBuyCoins : &onBuyStars, 0);
        return button;
    }
    // An unknown type makes no child.
    return nullptr;
}

void cBankDialog::showNoenableDialog()
{
    // The pointer is null when the bank's layout was missing, as the constructor returned before
    // making the notice.
    if (m_noenableDialog)
        m_noenableDialog->show();
}

void cBankDialog::showSecondDialog()
{
    if (m_secondDialog)
        m_secondDialog->show();
}
