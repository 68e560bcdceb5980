// The tournament notices of the message centre: the tournament ended, the player won, took the
// lead or was overtaken, players were added, a gift arrived, a new tournament started. The record
// carries the players and the result with its reward, picks its row's action by name, fills the
// row's text and decides whether it outlives the program.
#pragma once

#include "events/eventinfo.h"
#include "events/tournamentrewardrecord.h"
#include "gfx/gfxsprite.h"
#include "social/userdata.h"

#include <string>
#include <vector>

class cActionForEvent;

// One player named by a notice.
struct sTournamentUser
{
    int uid = 0;
    int urank = 0;
    int uscore = 0;
    sUserData user{sUserData::kUnknownUser};
    int place = 0;
    int score = 0;
    int award = 0;
};

struct sTournamentEventData
{
    // The first player gives the overtake's picture and the gift sender's name.
    std::vector<sTournamentUser> users;
    int uid = 0;
    int urank = 0;
    int uscore = 0;
    sUserData user{sUserData::kUnknownUser};
    int score = 0;
    // The place shown in the message.
    int place = 0;
    int award = 0;
    // 0 daily, 1 weekend.
    int tournament_type = 0;
    sTournamentReward reward;
    // The description of an added-players notice.
    std::wstring msg_text;
    // The finished tournament a result belongs to; empty in other notices and in the records of
    // older events files.
    std::string tournament_id;
};

// The overtaking player's picture as a message icon: the address the message row downloads.
class cTournamentSprite : public gfxSprite
{
public:
    std::string m_pictureUrl;
};

class cTournamentEventInfo : public cEventInfo
{
public:
    cTournamentEventInfo(const std::string& uniqueName, const sTournamentEventData& data);
    // A record of the events file: the form save writes; every child element (whatever its
    // name) a player, in element-name order. A file without "reward_place" reads "place" into
    // both places.
    explicit cTournamentEventInfo(Engine::iXML* element);

    // The base attributes, "action", the user's texts (escaped), the numbers, the reward (its
    // position as "reward_place"), "tournament_type", "msg_text", "tournament_id" (escaped, only
    // when there is one), and a child "tn_<fuid>" per player (the fuid made a valid element name).
    void save(Engine::cXML* element) override;
    // Saved only for the win, added-players and gift notices.
    bool canShow() const override;

    // The message's layout under "messages" (named after the unique name), or null; when found,
    // the action becomes the first word of its "action" (empty when absent).
    Engine::iXML* getMessageLayout() const;
    // The row's handler for the action name, holding this record's id (owned by the caller).
    // Defined with the actions.
    cActionForEvent* createAction();
    std::wstring formatDescription(const std::wstring& text);
    // The first player's picture for an overtake; null otherwise.
    gfxSprite* getMessageIcon();
    // The action's name: the one read last, else the unique name.
    const std::string& getActionName() const { return m_action.empty() ? m_uniqueName : m_action; }

    const sTournamentEventData& getData() const { return m_data; }

    // Refreshed from the layout by every lookup.
    mutable std::string m_action;

private:
    sTournamentEventData m_data;
    cTournamentSprite m_sprite;
};
