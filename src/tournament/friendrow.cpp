// The standings row.
#include "tournament/friendrow.h"

#include "events/tournamenteventinfo.h"
#include "gfx/gfxwebsprite.h"
#include "gui/guiimage.h"
#include "gui/guitext.h"

cFriend::cFriend(int command, Engine::iXML*, int uid, int urank, int uscore, const sUserData& user, int score, bool isPlayer)
    : guiObject(command), m_score(score), m_userId(uid), m_rank(urank), m_entryScore(uscore), m_user(user), m_isPlayer(isPlayer)
{
}

cFriend::~cFriend() = default;

void cFriend::buildRow(Engine::iXML*, const std::wstring&, const std::wstring&, bool) {}
void cFriend::draw() {}
void cFriend::setOffset(const Engine::cVector2& offset) { guiObject::setOffset(offset); }
void cFriend::setPosition(const Engine::cVector2& position) { m_position = position; }
void cFriend::setUser(const sTournamentUser&) {}
void cFriend::setScore(int score) { m_score = score; }
void cFriend::setPlace(int place) { m_place = place; }
void cFriend::setAward(int) {}
void cFriend::swapPart(guiObject*, guiObject*) {}
