// The lead dialog's rows, share texts and buttons.
#include "tournament/tournamentlead.h"

#include "common/placeholders.h"
#include "config/stringmanager.h"
#include "events/tournamenteventinfo.h"
#include "gui/guimanager.h"
#include "gui/guitext.h"
#include "social/desktopsharing.h"
#include "social/tweetlinks.h"
#include "textencoding.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

namespace
{
    // Without a string manager the key itself is the answer, so the text then shows the raw key.
    std::wstring translate(const std::wstring& key)
    {
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        return strings ? strings->getString(key) : key;
    }
}

cTournamentLead::cTournamentLead(Engine::iXML* document, const sTournamentEventData& data)
    : cTournamentDialog(document, "tournament_lead")
{
    // Without the layout element the dialog gets no widgets and its share texts stay empty.
    if (!m_node)
        return;
    // A record without participants has no runner-up: its row stays out and the name is empty.
    const std::wstring runnerUp = Engine::utf8ToWide(firstUserName(data));
    addShareButton("btnfacebook", kFacebookId, m_facebookText, data);
    addShareButton("btntwitter", kTwitterId, m_twitterText, data);
    addPersonRow("first_person", kPlayerRowId, playerOf(data));
    if (!data.users.empty())
        addPersonRow("second_person", kRunnerUpRowId, data.users.front());
    if (child("message"))
    {
        // The layout's own text is the template: it is read back from the new widget, the
        // runner-up's name takes the place of its %s, and the result is set again.
        auto* message = new guiText(0, m_node, "message");
        std::wstring text = message->getText();
        replaceFirstPlaceholder(text, L"%s", runnerUp);
        message->setText(text);
        addObject(message);
    }
    m_gui->setOffset(m_position);
    // The element belongs to the caller's document and serves only the building above, so the
    // pointer is not kept past the constructor.
    m_node = nullptr;
}

void cTournamentLead::addShareButton(const char* nodeName, int id, std::wstring& text, const sTournamentEventData& data)
{
    Engine::iXML* node = child(nodeName);
    if (!node)
        return;
    // The button is added before its message is looked up, so a layout without a "message" still
    // shows it, with an empty share text.
    addObject(new guiButtonEx(id, m_node, nodeName));
    Engine::iXML* message = nullptr;
    if (!node->getChild("message", message) || !message)
        return;
    text = translate(message->getAttribute("body"));
    // Each call fills one placeholder, so the order is part of the layout's contract: the first %d
    // takes the place, the second the score. With place 1 and score 900, "Place %d with %d"
    // becomes "Place 1 with 900".
    replaceFirstPlaceholder(text, L"%d", std::to_wstring(data.place));
    replaceFirstPlaceholder(text, L"%d", std::to_wstring(data.score));
    replaceFirstPlaceholder(text, L"%s", Engine::utf8ToWide(firstUserName(data)));
}

bool cTournamentLead::processInput(float dt)
{
    cDialog::processInput(dt);
    // Results 0 and 102 leave the dialog open without doing anything; a result without a case here
    // hides it and reports it as done.
    switch (m_result)
    {
    case 0:
    case 102:
        return false;
    case kFacebookId:
        shareFeed("Quillmarch 4", Engine::wideToUtf8(m_facebookText), nullptr);
        return false;
    case kTwitterId:
        openTweetIntent(Engine::wideToUtf8(m_twitterText).c_str(), nullptr);
        return false;
    default:
        show(false);
        return true;
    }
}

void cTournamentLead::reloadRows()
{
    reloadObject(kPlayerRowId);
    reloadObject(kRunnerUpRowId);
}
