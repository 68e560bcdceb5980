// The rows of the message centre: a configurable union built from a message layout of
// "message_center/message_center.xml" with a title, a description, an action button, a sender
// picture and a message icon. The row's command handler is its event's action; the action's
// event id ties the row to its record in the events store. The two web kinds show a friend's or
// a tournament player's picture, downloaded from the web, as their message icon.
#pragma once

#include "ui/configurableguiunion.h"

#include <memory>
#include <string>

class cActionForEvent;
class cCommandHandler;
class gfxSprite;
class gfxWebSprite;

class cMessage : public cConfigurableGuiUnion
{
public:
    // A row with the event id as its widget id and the handler (owned, may be null), loaded from
    // the layout node.
    cMessage(int eventId, cCommandHandler* handler, Engine::iXML* node);

    // "title": a non-empty text replaces the layout's.
    virtual void setTitle(const std::wstring& text);
    // The title's text; empty without the child.
    virtual std::wstring getTitle();
    // "description": a non-empty text replaces the layout's.
    virtual void setDescription(const std::wstring& text);
    virtual std::wstring getDescription();
    // "process": a non-empty text becomes the button's first caption.
    virtual void setProcessText(const std::wstring& text);
    virtual std::wstring getProcessText();
    // "sender_icon" shows a copy of the sprite; without a sprite the image is hidden.
    virtual void setSenderIcon(gfxSprite* sprite);
    // "message_icon" shows a copy of the sprite; nothing without a sprite or the child.
    virtual void setMessageIcon(gfxSprite* sprite);

    // The row's event still waits in the store and is not marked old.
    bool isUnread();
    // The action's mirror of the record's done flag; true without an action.
    bool isChecked();

    // The row's action, or null.
    cActionForEvent* getAction();
    // The event id of the row's action; the row's own id (its event's) without one.
    int getEventId();
};

// The base of the rows whose message icon is a picture from the web: "def_avatar" of the layout
// gives the first picture and the placeholder shown until a downloaded one arrives.
class cWebMessage : public cMessage
{
public:
    cWebMessage(int eventId, cCommandHandler* handler, Engine::iXML* node);
    ~cWebMessage() override;

    // The union's load, then a new default picture from the node's "def_avatar".
    void load(Engine::iXML* node) override;
    // Shows a copy of the default picture that loads the sprite's picture address; nothing
    // without the child, a sprite, a default picture, or for an address that is not http(s).
    void setMessageIcon(gfxSprite* sprite) override;
    // The same for an address given as it is.
    void showPicture(const std::string& address);

    gfxWebSprite* getDefaultAvatar() const { return m_defaultAvatar.get(); }

private:
    std::unique_ptr<gfxWebSprite> m_defaultAvatar;
};

// A friends event's row: the sender's picture.
class cFriendsEventInfoMessage : public cWebMessage
{
public:
    cFriendsEventInfoMessage(int eventId, cCommandHandler* handler, Engine::iXML* node);
};

// A tournament event's row: the first player's picture.
class cTournamentEventInfoMessage : public cWebMessage
{
public:
    cTournamentEventInfoMessage(int eventId, cCommandHandler* handler, Engine::iXML* node);
};

// The picture address a sprite of a friends or tournament record carries; empty for another
// sprite.
std::string pictureAddressOf(gfxSprite* sprite);
