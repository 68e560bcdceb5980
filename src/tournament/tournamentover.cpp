// The tournament mission's result dialog: its layout, result texts, ranking, shares and resume.
#include "tournament/tournamentover.h"

#include "common/analytics.h"
#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "common/xmlrelease.h"
#include "common/readranges.h"
#include "config/stringmanager.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "effects/particleeffect.h"
#include "engine/reportsystem.h"
#include "events/tournamenteventinfo.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "social/desktopsharing.h"
#include "social/tweetlinks.h"
#include "textencoding.h"
#include "texthelpers.h"
#include "tournament/friendrow.h"
#include "tournament/tournamenteventmanager.h"
#include "ui/guibuttonex.h"
#include "ui/guilist.h"
#include "xml/xml.h"

#include <string>
#include <vector>

namespace
{
    // Lives and strikes a resumed tournament grants.
    constexpr int kMostGranted = 1000;

    const char* const kLayoutFile = "game/tournament_over.xml";
    const char* const kShareTitle = "Quillmarch 4";

    // processInput receives the chosen control as one of these ids in m_result, where 0 means
    // nothing was chosen, so no widget here may take id 0.
    enum
    {
        kLeftButton = 1,
        kResume = 100,
        kScore = 101,
        kStars = 102,
        kLife = 103,
        kSecurityStrike = 104,
        kFacebook = 105,
        kTwitter = 106,
        kList = 107,
        kParticles = 108,
    };

    // Paid once per result and network, shared by every instance.
    bool g_facebookShared = false;
    bool g_twitterShared = false;
    // Starts at 1, the same floor that setResult keeps, so the bonus is a usable amount before the
    // first result too.
    int g_shareBonus = 1;

    // Without a string manager the key itself is returned, so the caller gets the key as its text
    // instead of nothing.
    std::wstring lookUp(const std::wstring& key)
    {
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }

    // A share button: visible and enabled.
    guiButtonEx* makeShareButton(int id, Engine::iXML* root, const char* name)
    {
        auto* button = new guiButtonEx(id, root, name);
        button->setVisible(true);
        button->setEnabled(true);
        return button;
    }

    // The player's place in the tournament's ranking (1 = first); the manager's own place when
    // the ranking lacks the player; 1 without a manager.
    int playerPlace()
    {
        const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
        if (!manager)
            return 1;
        std::vector<sTournamentUser> ranking;
        int playerId = 0;
        manager->getRanking(ranking, playerId);
        // Ranking entries already count places from 1, so the player's own entry needs no
        // conversion.
        for (const sTournamentUser& user : ranking)
            if (user.uid == playerId)
                return user.place;
        // m_place counts from 0 and is -1 before a place has been worked out, while the ranking
        // counts from 1: an index of 2 gives place 3, and -1 gives 1.
        return manager->m_place >= 0 ? manager->m_place + 1 : 1;
    }

    // The caller passes its network's flag by reference, so the two networks pay independently. A
    // failed share returns before the flag is set, which leaves a later successful one free to
    // pay.
    void payShareBonus(bool success, bool& paid, const char* event, const char* prefix)
    {
        if (!success || paid)
            return;
        if (Engine::iReportSystem* reports = Engine::getReportSystem())
            reports->logEventWithParams(event, static_cast<const char*>(nullptr));
        if (cGameState* state = getGameState())
            state->addCurrency(1, g_shareBonus);
        trackReceiveStars(g_shareBonus, makePrefixedName("result_tournament", prefix));
        paid = true;
    }
}

// Any non-zero status counts as a success. The result goes to the flag of this network only.
void onFacebookShared(int success)
{
    payShareBonus(success != 0, g_facebookShared, "post_facebook", "fb_post");
}

void onTwitterShared(bool success)
{
    payShareBonus(success, g_twitterShared, "post_twitter", "twitter_post");
}

int cTournamentOver::getShareBonus()
{
    return g_shareBonus;
}

// Builds the widgets from the layout and keeps pointers to those that setResult changes later. The
// early return leaves these pointers null, and so does a layout without a share button, which is
// why setResult tests them before use.
cTournamentOver::cTournamentOver()
{
    Engine::iXML* root = getExistingXml(kLayoutFile);
    if (!root)
    {
        Engine::debugLog("(EE) cTournamentOver, layout not found: %s", kLayoutFile);
        return;
    }
    load(root);

    // The list is optional. refreshRanking finds it again by its id and does nothing when it is
    // missing.
    if (Engine::iXML* list = findXmlChild(root, "list"))
        m_gui->add(new guiList(kList, list));
    if (Engine::iXML* particles = findXmlChild(root, "particlesontop"))
        m_gui->add(new cParticleEffect(kParticles, particles, Engine::cVector2(0.0f, 0.0f), true));
    if (Engine::iXML* settings = findXmlChild(root, "resume_survival_settings"))
    {
        // An empty or unreadable attribute leaves its 0.
        wstringToIntWithin(m_price, settings->getAttribute("price"), 0, readRanges::kMostAmount);
        wstringToIntWithin(m_lifes, settings->getAttribute("lifes"), 0, kMostGranted);
        wstringToIntWithin(m_securityStrike, settings->getAttribute("security_strike"), 0, kMostGranted);
        // The element's presence decides, not its values: a layout that gives a price of 0 still
        // offers resuming, while one without the element keeps the button disabled.
        m_hasResumeSettings = true;
    }
    // The element is needed for the button to exist at all, while its "message" child is optional
    // and only supplies the text to share.
    if (Engine::iXML* node = findXmlChild(root, "btnfacebook"))
    {
        m_facebookButton = makeShareButton(kFacebook, root, "btnfacebook");
        m_gui->add(m_facebookButton);
        if (Engine::iXML* message = findXmlChild(node, "message"))
        {
            // The "body" attribute is a string key. The text found for it may hold "%place", which
            // is filled in when the player shares, since the place can change until then.
            m_facebookText = lookUp(message->getAttribute("body"));
            m_facebookUrl = message->getAttribute("url");
        }
    }
    if (Engine::iXML* node = findXmlChild(root, "btntwitter"))
    {
        m_twitterButton = makeShareButton(kTwitter, root, "btntwitter");
        m_gui->add(m_twitterButton);
        if (Engine::iXML* message = findXmlChild(node, "message"))
            m_twitterText = lookUp(message->getAttribute("body"));
    }
    m_scoreText = new guiText(kScore, root, "score");
    m_gui->add(m_scoreText);
    // The layout's text is kept as a template before setResult overwrites the widget. Reading it
    // back from the widget later would give the previous result's number, with no placeholder left
    // to fill.
    m_scoreTemplate = m_scoreText->getText();
    m_starsText = new guiText(kStars, root, "stars");
    m_gui->add(m_starsText);
    m_starsTemplate = m_starsText->getText();
    auto* life = new guiText(kLife, root, "life");
    m_gui->add(life);
    // The resume terms come from the layout and do not change with the result, so these two texts
    // are set once here and no pointer to them is kept.
    life->setText(std::to_wstring(m_lifes));
    auto* strike = new guiText(kSecurityStrike, root, "security_strike");
    m_gui->add(strike);
    strike->setText(std::to_wstring(m_securityStrike));
    m_resumeButton = new guiButtonEx(kResume, root, "btnresume");
    m_gui->add(m_resumeButton);
    m_resumeButton->setText(std::to_wstring(m_price), 0);
    // Without its terms resuming has nothing to offer.
    if (!m_hasResumeSettings)
        m_resumeButton->setEnabled(false);

    // Applied after the widgets have been added. refreshRanking repeats the call once it has added
    // its rows.
    m_gui->setOffset(m_position);
    // The widgets hold what they read; the document is read again for the ranking's rows.
    releaseXml(root);
}

cTournamentOver::~cTournamentOver() = default;

// Can be called again for a new result on the same dialog: the texts are refilled from their
// templates, the bonus is worked out anew and both shares can pay once more.
void cTournamentOver::setResult(int score, int stars, int waves, int extra)
{
    m_missionResult[0] = score;
    m_missionResult[1] = stars;
    m_missionResult[2] = waves;
    m_missionResult[3] = extra;
    g_facebookShared = false;
    g_twitterShared = false;

    m_gui->setObjectEnabled(kLeftButton, false);
    // Resuming is offered again with each result, provided that the layout gave its terms.
    if (m_resumeButton)
        m_resumeButton->setEnabled(m_hasResumeSettings);

    if (m_scoreText)
    {
        std::wstring text = std::to_wstring(score);
        if (!m_scoreTemplate.empty())
        {
            // The placeholder is filled in a copy, so the template stays intact for the next
            // result. An empty template shows the bare number instead.
            std::wstring filled = m_scoreTemplate;
            Engine::replaceAllWide(filled, L"%score", text);
            text = filled;
        }
        m_scoreText->setText(text);
    }
    if (m_starsText)
    {
        std::wstring text = std::to_wstring(stars);
        if (!m_starsTemplate.empty())
        {
            std::wstring filled = m_starsTemplate;
            // With 35 stars and 7 waves, a template "%star in %waves" becomes "35 in 7".
            Engine::replaceAllWide(filled, L"%star", text);
            Engine::replaceAllWide(filled, L"%waves", std::to_wstring(waves));
            text = filled;
        }
        m_starsText->setText(text);
    }

    // A tenth of the stars, cut down to a whole number and never below 1: 57 stars give 5.7 and so
    // 5, while 9 stars give 0.9, cut to 0 and raised to 1.
    g_shareBonus = static_cast<int>(stars * 0.1);
    if (g_shareBonus < 1)
        g_shareBonus = 1;
    // Each button is null when the layout lacks it. Those present show the new bonus as their
    // label and can be pressed again.
    for (guiButtonEx* button : {m_twitterButton, m_facebookButton})
        if (button)
        {
            button->setText(std::to_wstring(g_shareBonus), 0);
            button->setEnabled(true);
        }
}

void cTournamentOver::refreshRanking()
{
    if (!m_loaded)
        return;
    auto* list = dynamic_cast<guiList*>(m_gui->getObject(kList));
    if (!list)
        return;
    // Cleared before the manager and the row template are checked, so a refresh that fails leaves
    // an empty list and not the rows of an earlier ranking.
    list->clear();
    const cTournamentEventManager* manager = cTournamentEventManager::getInstance();
    // The constructor gave its document back, so the layout is fetched again for the "friend"
    // element and released on both ways out.
    Engine::iXML* layout = manager ? getExistingXml(kLayoutFile) : nullptr;
    Engine::iXML* rowTemplate = findXmlChild(layout, "friend");
    if (!rowTemplate)
    {
        Engine::debugLog("(WW) cTournamentOver::refreshRanking, %s", manager ? "no row template" : "no tournament");
        releaseXml(layout);
        return;
    }
    std::vector<sTournamentUser> ranking;
    int playerId = 0;
    manager->getRanking(ranking, playerId);
    std::string traced;
    for (const sTournamentUser& entry : ranking)
    {
        // Row ids follow the item count, so they run from 1 in the order of the ranking. The last
        // argument marks the player's own row.
        auto* row = new cFriend(static_cast<int>(list->getItemCount()) + 1, rowTemplate, entry.uid, entry.urank, entry.uscore,
                                entry.user, entry.score, entry.uid == playerId);
        row->setPlace(entry.place);
        list->addItem(row);
        traced += (traced.empty() ? "" : ", ") + std::to_string(entry.place) + " " + entry.user.name + " " + std::to_string(entry.score) +
                  (entry.uid == playerId ? " (player)" : "");
    }
    Engine::debugLog("cTournamentOver: score %d, ranking %s", m_missionResult[0], traced.c_str());
    // Released only after the loop, because the row template is part of this document and each new
    // row is built from it.
    releaseXml(layout);
    m_gui->setOffset(m_position);
}

void cTournamentOver::setResumeCallback(tResumeCallback callback, void* userData)
{
    m_resumeCallback = callback;
    m_resumeUserData = userData;
}

// Fills a copy of the text, so "%place" survives in the member and every press shares the place
// held at that moment.
void cTournamentOver::shareOnFacebook()
{
    std::wstring text = m_facebookText;
    Engine::replaceAllWide(text, L"%place", std::to_wstring(playerPlace()));
    // The completion captures nothing and works only on this source's globals, so an answer that
    // arrives after the dialog is gone touches no destroyed object.
    shareFeed(kShareTitle, Engine::wideToUtf8(text), [](int success) { onFacebookShared(success); });
}

void cTournamentOver::shareOnTwitter()
{
    std::wstring text = m_twitterText;
    Engine::replaceAllWide(text, L"%place", std::to_wstring(playerPlace()));
    openTweetIntent(Engine::wideToUtf8(text).c_str(), [](int success) { onTwitterShared(success != 0); });
}

// The base class step runs first, and m_result then tells which control was chosen. The sharing
// cases return false, so the dialog stays open and the player can still use the other button.
bool cTournamentOver::processInput(float dt)
{
    cDialog::processInput(dt);
    switch (m_result)
    {
    case 0:
        return false;
    // The callback is optional, and the dialog finishes with or without it. Nothing of the dialog
    // is touched after the call; only the return follows.
    case kResume:
        if (m_resumeCallback)
            m_resumeCallback(m_resumeUserData);
        return true;
    case kFacebook:
        shareOnFacebook();
        return false;
    case kTwitter:
        shareOnTwitter();
        return false;
    default:
        show(false);
        return true;
    }
}

void cTournamentOver::show(bool shown)
{
    m_shown = shown;
}
