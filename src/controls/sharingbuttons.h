// The sharing buttons: cFacebookButton and cTwitterButton read the address to share and a
// localised message body from their template and register themselves in a global of their class
// so that sharing code can find the one on screen (the sharing itself is the social-network
// component's). Beside them, the profile flags of what was shared and the tweet report.
#pragma once

#include "ui/guibuttonex.h"

#include <string>

class cFacebookButton : public guiButtonEx
{
public:
    // The button from the node, then its sharing part.
    cFacebookButton(int id, Engine::iXML* node);
    // The button from the node's named child, then the child's sharing part when it exists.
    cFacebookButton(int id, Engine::iXML* node, const char* childName);
    // Clears the global when it names this button.
    ~cFacebookButton() override;

    int update(float dt) override;
    // The button's press and release; true for a completed click.
    bool setPressed(bool down) override;
    // Reads only the sharing part (the "url" and translated "body" of the child "message") and
    // makes this button the global one.
    void load(Engine::iXML* node) override;

    const std::string& getUrl() const { return m_url; }
    const std::string& getBody() const { return m_body; }
    // The current button, or null.
    static cFacebookButton* getCurrent();

private:
    std::string m_url;
    std::string m_body;
};

class cTwitterButton : public guiCheckBox
{
public:
    // The global names the button from its construction on.
    cTwitterButton(int id, Engine::iXML* node);
    cTwitterButton(int id, Engine::iXML* node, const char* childName);
    // Clears the global when it names this button.
    ~cTwitterButton() override;

    int update(float dt) override;
    // The button's press and release (never the check box's toggle); true for a completed
    // click.
    bool setPressed(bool down) override;
    // Reads only the sharing part.
    void load(Engine::iXML* node) override;

    const std::string& getUrl() const { return m_url; }
    const std::string& getBody() const { return m_body; }
    static cTwitterButton* getCurrent();

private:
    std::string m_url;
    std::string m_body;
};

// True while the profile flag "is_facebooked" is 0.
bool notFacebooked();
// True while "is_facebook_posted" is 0.
bool notFacebookPosted();
// True while "is_twitted" is 0.
bool notTwitted();
// Reports the analytics event "post_twitter" with no parameters.
void trackPostTwitter();
