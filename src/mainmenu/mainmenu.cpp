// The main menu's construction, loading, building and drawing.
#include "mainmenu/mainmenu.h"

#include "common/adpopup.h"
#include "common/gamestate.h"
#include "common/savefailures.h"
#include "common/xmlrelease.h"
#include "config/stringmanager.h"
#include "controls/dialog.h"
#include "controls/mailbutton.h"
#include "controls/starsdialog.h"
#include "debug.h"
#include "engine/reportsystem.h"
#include "effects/background.h"
#include "common/gamesoundmanager.h"
#include "gfx/gfxsprite.h"
#include "gui/guiimage.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "logic/profile.h"
#include "mainmenu/achievements.h"
#include "mainmenu/moregames.h"
#include "net/httptransport.h"
#include "mainmenu/createprofile.h"
#include "mainmenu/credits.h"
#include "mainmenu/defectiveprofiledlg.h"
#include "mainmenu/mainmenuhooks.h"
#include "mainmenu/messageboxdlg.h"
#include "common/performancelevel.h"
#include "mainmenu/performancetest.h"
#include "mainmenu/profilebutton.h"
#include "mainmenu/profiles.h"
#include "platform/platform.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    // Runs the menu screen from entry to unloading. Entering starts the precache, loadPending is
    // then called step by step and builds the widgets from the layout once the resources are in,
    // and unloadAll drops them so that the next entry builds afresh. The views opened over the
    // menu are owned here as pointers, and most of the code takes a null pointer to mean "not
    // open" or "not built". A file-level pointer to the living menu lets the profile button's
    // refresher, a plain function, reach it.
    const char* const kLayout = "mainmenu/mainmenu.xml";
    const char* const kPrecacheFile = "common/precached_pathes.xml";
    const char* const kPrecacheSection = "main_menu";
    constexpr int kMailKindSubscribe = 1;

    cMainMenu* s_mainMenu = nullptr;

    void refreshMenuProfileButton()
    {
        if (s_mainMenu)
            s_mainMenu->refreshProfileButton();
    }
}

cMainMenu* cMainMenu::getInstance()
{
    return s_mainMenu;
}

cMainMenu::cMainMenu()
{
    s_mainMenu = this;
    if (Engine::iXML* precache = getExistingXml(kPrecacheFile))
        readPrecacheDirsFrom(precache, kPrecacheSection);
    m_performanceTest = std::make_unique<cPerformanceTest>();
    setProfileButtonRefresher(&refreshMenuProfileButton);
    cGameState::setDefectiveProfileDialogCreator(&cDefectiveProfileDlg::create);
    cMessageBoxDlg::install();
}

cMainMenu::~cMainMenu()
{
    // Only the menu that is still registered clears the pointer and the refresher. If a second
    // menu is constructed before the first is destroyed, the first one's destructor leaves the
    // newer registration alone.
    if (s_mainMenu == this)
    {
        s_mainMenu = nullptr;
        setProfileButtonRefresher(nullptr);
    }
}

void cMainMenu::enter()
{
    setShowProgress(true);
    startPrecache();
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("show_mainmenu", static_cast<const char*>(nullptr));
    // The second interstitial is tried only when the first call answers false, and isAdsEnabled is
    // not even asked when it answers true.
    if (!Engine::platform::showInterstitial("vornlake") && isAdsEnabled())
        Engine::platform::showInterstitial("MainMenu");
}

bool cMainMenu::loadPending()
{
    const bool loaded = cResourceLoader::loadPending();
    if (loaded && !m_built)
        build();
    if (needsFirstProfile())
    {
        // updateViews serves the profiles dialog before the create-profile form, so a dialog left
        // open would keep the input from the form. It goes first for that reason.
        m_profiles.reset();
        openFirstProfileDialog();
    }
    return loaded;
}

void cMainMenu::afterLoad()
{
    refreshProfileButton();
}

void cMainMenu::onUnloaded()
{
    setPerformanceChanged(false);
}

void cMainMenu::openFirstProfileDialog()
{
    // Both loadPending and update call this again and again while no usable profile exists.
    // Without this test the form would be replaced by a new one each time and lose what the player
    // had entered.
    if (m_createProfile)
        return;
    m_createProfile = std::make_unique<cCreateProfile>(false);
    m_createProfile->show(true);
    Engine::debugLog("cMainMenu: the first-profile form is open");
}

void cMainMenu::build()
{
    // Set before anything can fail: with the layout missing, build returns early and must not run
    // again at the next loading step. The managers created before that return stay empty, so
    // update and draw still work.
    m_built = true;
    sendGiftRequest();
    m_background = std::make_unique<cBackground>();
    m_foreground = std::make_unique<cBackground>();
    m_buttons = std::make_unique<guiManager>();
    Engine::iXML* document = getExistingXml(kLayout);
    if (!document)
    {
        Engine::debugLog("(EE) cMainMenu: %s is missing, the menu has no buttons", kLayout);
        return;
    }
    const Engine::cVector2 origin(0.0f, 0.0f);
    m_background->load(document, origin, true);
    Engine::iXML* child = nullptr;
    if (document->getChild("music", child) && child)
    {
        std::string path = Engine::wideToUtf8(child->getAttribute("path"));
        // Only the part before the first blank is the path: "a.ogg b.ogg" gives "a.ogg". Without a
        // blank find answers npos, and substr then keeps the whole text.
        path = path.substr(0, path.find(' '));
        setMenuMusicName(path);
        playMenuMusic(true);
        musicHook(false);
    }
    if (document->getChild("defaultprofilename", child) && child)
    {
        // The attribute is a string id that the string manager turns into the name. Without a
        // manager the id itself stays as the default name.
        m_defaultProfileName = child->getAttribute("string");
        if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
            m_defaultProfileName = strings->getString(m_defaultProfileName);
    }
    if (document->getChild("particlesontop", child) && child)
        m_foreground->load(child, origin, true);

    m_logo = std::make_unique<gfxSprite>(document, "logo");
    m_logoText = std::make_unique<gfxSprite>(document, "logo_text");
    if (document->getChild("logo_text2", child) && child)
        m_logoCaption = std::make_unique<guiText>(0, document, "logo_text2");
    m_backgroundImage = std::make_unique<guiImage>(0, document, "background");

    if (document->getChild("btnmoregames", child) && child)
        m_buttons->add(new guiButtonEx(kMoreGames, document, "btnmoregames"));
    if (document->getChild("btncredits", child) && child)
        m_buttons->add(new guiButtonEx(kCredits, document, "btncredits"));
    // These five are created without first looking for their nodes, unlike the two buttons above.
    // The ids matter elsewhere: refreshProfileButton finds its button by kProfiles, and update
    // shows or hides kExit.
    for (const auto& [name, id] : {std::pair<const char*, int>{"btnoptions", kOptions}, {"btnplay", kPlay}, {"btnprofiles", kProfiles},
                                   {"btnexit", kExit}, {"btnachievements", kAchievements}})
        m_buttons->add(new guiButtonEx(id, document, name));
    m_buttons->add(new cMailButton(kSubscribe, document, "btnsubscribe", kMailKindSubscribe));
    if (document->getChild("btnmessagecenter", child) && child && getMainMenuHooks().createMessageCenterButton)
        if (guiObject* messageCenter = getMainMenuHooks().createMessageCenterButton(kMessageCenter, child))
            m_buttons->add(messageCenter);
    m_buttons->activateAll();
    // The widgets above are constructed from document and its children, so the release has to come
    // after the last of them.
    releaseXml(document);
    Engine::debugLog("cMainMenu: the menu is built");
    if (cGameState* state = getGameState())
    {
        state->showPendingDefectiveProfileDialog();
        state->getSaveFailures().showPendingNotice();
    }
}

void cMainMenu::unloadAll()
{
    cResourceLoader::unloadAll();
    m_buttons.reset();
    m_logo.reset();
    m_logoText.reset();
    m_logoCaption.reset();
    m_background.reset();
    m_foreground.reset();
    m_backgroundImage.reset();
    m_achievements.reset();
    m_moreGames.reset();
    // An unanswered gift request is dropped; the next entry asks again.
    m_giftTransport.reset();
    // loadPending builds only while this is false, and sendGiftRequest returns early while a
    // transport exists. Both must be reset here for the next entry to get its widgets and its own
    // gift request.
    m_built = false;
}

void cMainMenu::refreshProfileButton()
{
    // The refresher can call in while no widgets exist, before build or after unloadAll. The call
    // is then dropped, and afterLoad sets the name later.
    auto* button = m_buttons ? dynamic_cast<guiButton*>(m_buttons->getObject(kProfiles)) : nullptr;
    if (!button)
        return;
    const Engine::cProfile* profile = Engine::cProfile::getInstance();
    button->setText(profile ? Engine::utf8ToWide(profile->getName()) : std::wstring(), 0);
}

void cMainMenu::draw()
{
    m_performanceTest->step();
    cCredits* credits = getCredits();
    // The profiles dialog and the form count as covering simply by existing, since updateViews
    // deletes them on closing; the credits and more-games views are asked for their state.
    // Covering stops only the two particle layers, and the resume question and the gift message do
    // not count.
    const bool covered = (credits && credits->isVisible()) || (m_moreGames && m_moreGames->isActive()) || m_profiles || m_createProfile;
    const bool backgroundShown = !covered && !m_achievements;
    if (m_backgroundImage)
        m_backgroundImage->draw();
    if (m_background && backgroundShown)
        m_background->draw();
    if (m_logo)
        m_logo->render();
    if (m_logoText)
        m_logoText->render();
    if (m_logoCaption)
        m_logoCaption->draw();
    if (m_buttons)
        m_buttons->draw();
    if (m_foreground && backgroundShown)
        m_foreground->draw();
    if (m_resumeDialog)
        m_resumeDialog->draw();
    if (m_moreGames)
        m_moreGames->draw();
    if (m_profiles)
        m_profiles->draw();
    if (m_createProfile)
        m_createProfile->draw();
    if (m_achievements)
        m_achievements->draw();
    // Drawn last, so a gift message lies over the other views; updateViews likewise offers it
    // input before the views it checks.
    if (m_giftDialog)
        m_giftDialog->draw();
}
