// Sharing buttons, the shared-flags queries and the tweet report.
#include "controls/sharingbuttons.h"

#include "common/gamestate.h"
#include "config/stringmanager.h"
#include "engine/reportsystem.h"
#include "textencoding.h"
#include "xml/xml.h"

namespace
{
    cFacebookButton* s_facebookButton = nullptr;
    cTwitterButton* s_twitterButton = nullptr;

    // The url and the translated body of the node's child "message"; without the child both
    // stay as they were.
    void readMessage(Engine::iXML* node, std::string& url, std::string& body)
    {
        Engine::iXML* message = nullptr;
        if (!node || !node->getChild("message", message))
            return;
        url = Engine::wideToUtf8(message->getAttribute("url"));
        const std::wstring& key = message->getAttribute("body");
        Engine::iStringManager* strings = Engine::iStringManager::getInstance();
        body = Engine::wideToUtf8(strings ? strings->getString(key) : key);
    }

    // True while the profile flag is 0 (absent counts as 0); also without a game state.
    bool flagClear(const char* name)
    {
        const cGameState* state = getGameState();
        return !state || state->getInt(name, 0) == 0;
    }
}

// --- cFacebookButton ---

cFacebookButton::cFacebookButton(int id, Engine::iXML* node) : guiButtonEx(id, node)
{
    cFacebookButton::load(node);
}

cFacebookButton::cFacebookButton(int id, Engine::iXML* node, const char* childName) : guiButtonEx(id, node, childName)
{
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        cFacebookButton::load(child);
}

cFacebookButton::~cFacebookButton()
{
    // A later button may have taken the global over: it stays.
    if (s_facebookButton == this)
        s_facebookButton = nullptr;
}

void cFacebookButton::load(Engine::iXML* node)
{
    s_facebookButton = this;
    readMessage(node, m_url, m_body);
}

int cFacebookButton::update(float dt)
{
    return guiButton::update(dt);
}

bool cFacebookButton::setPressed(bool down)
{
    // Only the completed click counts: reporting every press and release would share twice.
    return guiButton::setPressed(down);
}

cFacebookButton* cFacebookButton::getCurrent()
{
    return s_facebookButton;
}

// --- cTwitterButton ---

cTwitterButton::cTwitterButton(int id, Engine::iXML* node) : guiCheckBox(id, node)
{
    s_twitterButton = this;
    cTwitterButton::load(node);
}

cTwitterButton::cTwitterButton(int id, Engine::iXML* node, const char* childName) : guiCheckBox(id, node, childName)
{
    s_twitterButton = this;
    Engine::iXML* child = nullptr;
    if (node && childName && node->getChild(childName, child))
        cTwitterButton::load(child);
}

cTwitterButton::~cTwitterButton()
{
    if (s_twitterButton == this)
        s_twitterButton = nullptr;
}

void cTwitterButton::load(Engine::iXML* node)
{
    readMessage(node, m_url, m_body);
}

int cTwitterButton::update(float dt)
{
    return guiButton::update(dt);
}

bool cTwitterButton::setPressed(bool down)
{
    // The completed click reaches the owner like any button's; the check box does not toggle.
    return guiButton::setPressed(down);
}

cTwitterButton* cTwitterButton::getCurrent()
{
    return s_twitterButton;
}

// --- flags and report ---

bool notFacebooked()
{
    return flagClear("is_facebooked");
}

bool notFacebookPosted()
{
    return flagClear("is_facebook_posted");
}

bool notTwitted()
{
    return flagClear("is_twitted");
}

void trackPostTwitter()
{
    if (Engine::iReportSystem* reports = Engine::getReportSystem())
        reports->logEventWithParams("post_twitter", static_cast<const char*>(nullptr));
}
