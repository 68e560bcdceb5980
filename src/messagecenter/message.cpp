// The message centre's rows: their texts, pictures and read state.
#include "messagecenter/message.h"

#include "common/xmldocuments.h"
#include "events/actionforevent.h"
#include "events/eventinfo.h"
#include "events/eventsstore.h"
#include "events/friendseventinfo.h"
#include "events/tournamenteventinfo.h"
#include "gfx/gfxsprite.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guibutton.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"

namespace
{
    // Shared by the presence test and the sprite's constructor in the web row's load, which must
    // look for the same child.
    constexpr const char* kAvatar = "def_avatar";
}

// The base gets no node, so the layout is loaded once, by the call in the body.
cMessage::cMessage(int eventId, cCommandHandler* handler, Engine::iXML* node) : cConfigurableGuiUnion(eventId, handler, nullptr)
{
    // A null node leaves an empty row: the web rows load theirs with their own load.
    cConfigurableGuiUnion::load(node);
}

void cMessage::setTitle(const std::wstring& text)
{
    // A missing child and one of another type both cast to null, so a layout may leave the title
    // out.
    if (auto* title = dynamic_cast<guiText*>(getChild("title")); title && !text.empty())
        title->setText(text);
}

std::wstring cMessage::getTitle()
{
    auto* title = dynamic_cast<guiText*>(getChild("title"));
    return title ? title->getText() : std::wstring();
}

// The centre reads this text back as a template, formats it and sets it again; it also matches
// friends rows by its leading words.
void cMessage::setDescription(const std::wstring& text)
{
    if (auto* description = dynamic_cast<guiText*>(getChild("description")); description && !text.empty())
        description->setText(text);
}

std::wstring cMessage::getDescription()
{
    auto* description = dynamic_cast<guiText*>(getChild("description"));
    return description ? description->getText() : std::wstring();
}

void cMessage::setProcessText(const std::wstring& text)
{
    if (auto* process = dynamic_cast<guiButton*>(getChild("process")); process && !text.empty())
        process->setText(text, 0);
}

std::wstring cMessage::getProcessText()
{
    auto* process = dynamic_cast<guiButton*>(getChild("process"));
    // Either the button or its first caption may be absent; both cases give an empty text.
    guiText* caption = process ? process->getCaption(0) : nullptr;
    return caption ? caption->getText() : std::wstring();
}

void cMessage::setSenderIcon(gfxSprite* sprite)
{
    auto* icon = dynamic_cast<guiImage*>(getChild("sender_icon"));
    if (!icon)
        return;
    // The image gets a clone, so the caller's sprite is not handed over.
    if (sprite)
        icon->setSprite(sprite->clone());
    else
        icon->setVisible(false);
}

void cMessage::setMessageIcon(gfxSprite* sprite)
{
    if (auto* icon = dynamic_cast<guiImage*>(getChild("message_icon")); icon && sprite)
        icon->setSprite(sprite->clone());
}

cActionForEvent* cMessage::getAction()
{
    // Null both for a row without a handler and for a handler of another kind.
    return dynamic_cast<cActionForEvent*>(getCommandHandler());
}

int cMessage::getEventId()
{
    // A row without an action still belongs to its event: its widget id is the event id.
    const cActionForEvent* action = getAction();
    return action ? action->m_eventId : getId();
}

bool cMessage::isUnread()
{
    // The record is looked up on each call, so the centre's setting of m_isOld shows at once. A
    // row without an action counts as read.
    const cActionForEvent* action = getAction();
    const cEventsStore* store = getEventsStore();
    const cEventInfo* event = action && store ? store->findEventById(action->m_eventId) : nullptr;
    return event && !event->m_isOld;
}

bool cMessage::isChecked()
{
    const cActionForEvent* action = getAction();
    return !action || action->m_checked;
}

cWebMessage::cWebMessage(int eventId, cCommandHandler* handler, Engine::iXML* node) : cMessage(eventId, handler, nullptr)
{
    // Loading waits until here because a virtual call made in the base constructor would not reach
    // this class's load, and m_defaultAvatar would not exist yet.
    load(node);
}

// Defined here, where gfxWebSprite is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
cWebMessage::~cWebMessage() = default;

void cWebMessage::load(Engine::iXML* node)
{
    cConfigurableGuiUnion::load(node);
    // Without its own "def_avatar" the row has no default picture (a sprite would read the row
    // element itself).
    m_defaultAvatar.reset(findXmlChild(node, kAvatar) ? new gfxWebSprite(node, kAvatar) : nullptr);
}

void cWebMessage::setMessageIcon(gfxSprite* sprite)
{
    // A sprite of another kind yields an empty address, which showPicture ignores.
    if (sprite)
        showPicture(pictureAddressOf(sprite));
}

// The scheme must stand at position 0 and in lower case, since the comparison is exact.
void cWebMessage::showPicture(const std::string& address)
{
    auto* icon = dynamic_cast<guiImage*>(getChild("message_icon"));
    if (!icon || !m_defaultAvatar || address.empty())
        return;
    // Only web addresses are fetched; anything else keeps the layout's icon.
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0)
        return;
    // Cloning keeps the default picture unchanged for later calls. The cast is unchecked and
    // relies on the clone having the type of its source.
    auto* picture = static_cast<gfxWebSprite*>(m_defaultAvatar->clone());
    picture->setUrl(address);
    icon->setSprite(picture);
}

// The separate type matters: the centre picks out friends rows by it when a newer one replaces an
// older.
cFriendsEventInfoMessage::cFriendsEventInfoMessage(int eventId, cCommandHandler* handler, Engine::iXML* node)
    : cWebMessage(eventId, handler, node)
{
}

cTournamentEventInfoMessage::cTournamentEventInfoMessage(int eventId, cCommandHandler* handler, Engine::iXML* node)
    : cWebMessage(eventId, handler, node)
{
}

std::string pictureAddressOf(gfxSprite* sprite)
{
    // A null sprite fails both casts and ends in the empty address.
    if (const auto* friendPicture = dynamic_cast<const cFriendsSprite*>(sprite))
        return friendPicture->m_pictureUrl;
    if (const auto* playerPicture = dynamic_cast<const cTournamentSprite*>(sprite))
        return playerPicture->m_pictureUrl;
    return std::string();
}
