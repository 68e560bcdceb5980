// Tournament notices: their events-file form, the layout's action and the row's text.
#include "events/tournamenteventinfo.h"

#include "common/placeholders.h"
#include "common/readranges.h"
#include "events/eventfields.h"

#include "boundedconvert.h"
#include "convert.h"
#include "texthelpers.h"
#include "textencoding.h"
#include "xml/xml.h"

#include <limits>
#include <string>

namespace
{
    // The long long parameter holds any 32-bit value, signed or unsigned, so the same helper
    // writes scores, negative ids and the reward's unsigned fields.
    void writeInt(Engine::cXML* element, const char* name, long long value)
    {
        setXmlAttribute(element, name, std::to_wstring(value));
    }

    int readInt(Engine::iXML* element, const char* name, int lo, int hi)
    {
        // Starts at 0, which is what a missing attribute leaves.
        int value = 0;
        wstringToIntWithin(value, element->getAttribute(name), lo, hi);
        return value;
    }

    unsigned int readUInt(Engine::iXML* element, const char* name, unsigned int hi)
    {
        unsigned int value = 0;
        wstringToUIntWithin(value, element->getAttribute(name), 0, hi);
        return value;
    }

    // A score; a place among the players; a rank, a medal or a tournament's kind (a handful
    // each); a user's id, compared only for equality.
    constexpr int kMostScore = 1000000000;
    constexpr int kMostPlace = 1000000;
    constexpr int kMostKind = 1000;
    constexpr int kAnyId = std::numeric_limits<int>::max();

    // Used for the record's own user and for each player. The attribute names must stay the same
    // as in readUser, or saved users come back without their texts.
    void writeUser(Engine::cXML* element, const sUserData& user)
    {
        writeEscapedText(element, "fuid", user.id);
        writeEscapedText(element, "name", user.name);
        writeEscapedText(element, "email", user.email);
        writeEscapedText(element, "picture_url", user.avatar);
    }

    void readUser(Engine::iXML* element, sUserData& user)
    {
        user.id = readEscapedText(element, "fuid");
        user.name = readEscapedText(element, "name");
        user.email = readEscapedText(element, "email");
        user.avatar = readEscapedText(element, "picture_url");
    }

    // The actions in the order they are told apart.
    enum eNotice
    {
        // The values index kNames in findNotice, so both lists must keep the same order. kOther
        // stays last: its value, 7, is also the number of names.
        kEnded,
        kWin,
        kNew,
        kLead,
        kOvertake,
        kAddUsers,
        kGift,
        kOther,
    };

    eNotice findNotice(const std::string& action)
    {
        static const char* const kNames[] = {"nt_tournament_ended", "nt_tournament_win", "nt_tournament_new",
                                             "nt_tournament_lead", "nt_tournament_overtake", "nt_tournament_add_users",
                                             "nt_tournament_recieved_gift"};
        // For example, "nt_tournament_lead" is found at index 3, which is kLead. A name not in the
        // list ends as kOther.
        for (int i = 0; i < kOther; ++i)
            if (action == kNames[i])
                return static_cast<eNotice>(i);
        return kOther;
    }
}

cTournamentEventInfo::cTournamentEventInfo(const std::string& uniqueName, const sTournamentEventData& data)
    : cEventInfo(kEventTournament, uniqueName), m_data(data)
{
    // The check is needed because front() on an empty vector is undefined; without players the
    // picture address stays empty.
    if (!m_data.users.empty())
        m_sprite.m_pictureUrl = m_data.users.front().user.avatar;
}

cTournamentEventInfo::cTournamentEventInfo(Engine::iXML* element) : cEventInfo(element)
{
    // Set before the null check, so a record made without an element still has its type, with the
    // tournament data at its defaults.
    m_eventType = kEventTournament;
    if (!element)
        return;
    m_action = readFirstWord(element, "action");
    readUser(element, m_data.user);
    m_data.score = readInt(element, "score", 0, kMostScore);
    m_data.place = readInt(element, "place", 0, kMostPlace);
    m_data.award = readInt(element, "award", 0, kMostKind);
    // The lower bound -kAnyId - 1 is -2147483648, written so that it does not overflow: ids may
    // take the whole int range, negative ones included.
    m_data.uid = readInt(element, "uid", -kAnyId - 1, kAnyId);
    m_data.uscore = readInt(element, "uscore", 0, kMostScore);
    m_data.urank = readInt(element, "urank", 0, kMostKind);
    m_data.tournament_type = readInt(element, "tournament_type", 0, kMostKind);
    sTournamentReward& reward = m_data.reward;
    reward.stars = readInt(element, "stars", 0, readRanges::kMostAmount);
    reward.coins = readInt(element, "coins", 0, readRanges::kMostAmount);
    reward.rangUp = readInt(element, "rank_up", 0, kMostKind);
    reward.rang = readUInt(element, "rank", kMostKind);
    reward.type = readUInt(element, "type", kMostKind);
    // Older files kept only one place, the reward's.
    const bool separate = !element->getAttribute("reward_place").empty();
    // With place="4" and no "reward_place", both m_data.place and reward.position become 4. An
    // empty "reward_place" counts as missing.
    reward.position = readUInt(element, separate ? "reward_place" : "place", kMostPlace);
    // The names count from 1 and the array from 0: "supply1" fills supply[0] and "supply6" fills
    // supply[5]. The loop in save uses the same shift.
    for (int i = 0; i < 6; ++i)
        reward.supply[i] = readInt(element, ("supply" + std::to_string(i + 1)).c_str(), 0, readRanges::kMostAmount);
    m_data.msg_text = Engine::unescapeXmlW(element->getAttribute("msg_text"));
    m_data.tournament_id = readEscapedText(element, "tournament_id");

    Engine::iXML* child = nullptr;
    for (unsigned i = 0; element->getChildAt(i, child, nullptr); ++i)
    {
        if (!child)
            continue;
        // A new player on each pass, so nothing carries over from the previous child.
        sTournamentUser player;
        readUser(child, player.user);
        player.uid = readInt(child, "uid", -kAnyId - 1, kAnyId);
        player.uscore = readInt(child, "uscore", 0, kMostScore);
        player.urank = readInt(child, "urank", 0, kMostKind);
        player.score = readInt(child, "score", 0, kMostScore);
        player.place = readInt(child, "place", 0, kMostPlace);
        player.award = readInt(child, "award", 0, kMostKind);
        m_data.users.push_back(player);
    }
    // Has to wait until the children are read, since the picture is the first player's.
    if (!m_data.users.empty())
        m_sprite.m_pictureUrl = m_data.users.front().user.avatar;
}

void cTournamentEventInfo::save(Engine::cXML* element)
{
    cEventInfo::save(element);
    if (!element)
        return;
    setXmlAttribute(element, "action", Engine::utf8ToWide(m_action));
    writeUser(element, m_data.user);
    const sTournamentReward& reward = m_data.reward;
    writeInt(element, "score", m_data.score);
    writeInt(element, "place", m_data.place);
    writeInt(element, "award", m_data.award);
    writeInt(element, "uid", m_data.uid);
    writeInt(element, "uscore", m_data.uscore);
    writeInt(element, "urank", m_data.urank);
    writeInt(element, "stars", reward.stars);
    writeInt(element, "coins", reward.coins);
    writeInt(element, "rank_up", reward.rangUp);
    writeInt(element, "rank", reward.rang);
    // Under a name of its own: written as "place" it would replace the place shown.
    writeInt(element, "reward_place", reward.position);
    writeInt(element, "type", reward.type);
    for (int i = 0; i < 6; ++i)
        writeInt(element, ("supply" + std::to_string(i + 1)).c_str(), reward.supply[i]);
    setXmlAttribute(element, "msg_text", Engine::escapeXmlW(m_data.msg_text));
    writeInt(element, "tournament_type", m_data.tournament_type);
    if (!m_data.tournament_id.empty())
        writeEscapedText(element, "tournament_id", m_data.tournament_id);

    // The fuid comes from the tournament server: as an element name it is made valid, or the
    // whole events file would no longer read. The reader takes the fuid from the attribute.
    for (const sTournamentUser& player : m_data.users)
    {
        // Each player gets an element of its own, so its "uid", "score" and "place" do not
        // overwrite the record's attributes of the same names.
        Engine::cXML* child = element->addChild(makeElementName("tn_", player.user.id));
        writeUser(child, player.user);
        writeInt(child, "uid", player.uid);
        writeInt(child, "uscore", player.uscore);
        writeInt(child, "urank", player.urank);
        writeInt(child, "score", player.score);
        writeInt(child, "place", player.place);
        writeInt(child, "award", player.award);
    }
}

Engine::iXML* cTournamentEventInfo::getMessageLayout() const
{
    Engine::iXML* layout = findMessageLayout(m_uniqueName);
    // Possible in a const method because m_action is mutable; canShow, which is const as well,
    // depends on this refresh.
    readLayoutAction(layout, m_action);
    return layout;
}

bool cTournamentEventInfo::canShow() const
{
    // The layout itself is not needed here, only the action it refreshes. Without a layout, the
    // action read earlier or the unique name decides. "nt_tournament_win" gives true,
    // "nt_tournament_ended" false.
    getMessageLayout();
    const eNotice notice = findNotice(getActionName());
    return notice == kWin || notice == kAddUsers || notice == kGift;
}

std::wstring cTournamentEventInfo::formatDescription(const std::wstring& text)
{
    getMessageLayout();
    // A copy, so the caller's text keeps its placeholders and can be filled again.
    std::wstring result = text;
    const std::wstring place = std::to_wstring(m_data.place);
    switch (findNotice(getActionName()))
    {
    case kEnded:
        // Every "%rank_down" is replaced here, while the notices below fill only their first
        // placeholder: with place 3, "%d" becomes "3".
        Engine::replaceAllWide(result, L"%rank_down", place);
        break;
    case kLead:
    case kOvertake:
        replaceFirstPlaceholder(result, L"%d", place);
        break;
    case kAddUsers:
        // The text passed in is dropped, as this notice brings its own wording.
        result = m_data.msg_text;
        break;
    case kGift:
        // Without players there is no sender to name, and the text keeps its "%s".
        if (!m_data.users.empty())
            replaceFirstPlaceholder(result, L"%s", Engine::utf8ToWide(m_data.users.front().user.name));
        break;
    // The win, the new tournament and unknown actions keep the text as passed.
    default:
        break;
    }
    return result;
}

gfxSprite* cTournamentEventInfo::getMessageIcon()
{
    getMessageLayout();
    // Points into this record, so it is valid only while the record lives and is not the caller's
    // to delete.
    return findNotice(getActionName()) == kOvertake ? &m_sprite : nullptr;
}
