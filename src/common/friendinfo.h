// cFriendInfo: the record of a friend (or a bot, or a commander's owner): four UTF-8 texts, of
// which only the user id says who it is; stored as four ';'-terminated fields.
#pragma once

#include "common/serializable.h"

#include <iosfwd>
#include <string>

class gfxWebSprite;

class cFriendInfo : public iSerializable
{
public:
    // The social service's shared picture of an address (not owned by the caller), or null.
    using AvatarSpriteSource = gfxWebSprite* (*)(const std::string& url);

    // Every field holds "fake" until set.
    cFriendInfo();

    // True when the user ids are the same bytes; the other fields are not compared.
    bool equals(const cFriendInfo& other) const { return m_fuid == other.m_fuid; }
    bool operator==(const cFriendInfo& other) const { return equals(other); }

    // Writes the four fields, each followed by ';'; a ';' or '%' in the name or the e-mail is
    // written as "%3B" or "%25" (the picture address is written as it is).
    void writeToStream(std::ostream& out) const;
    // Reads what writeToStream wrote (also records written before the name and e-mail were
    // escaped); the picture address may itself hold ';'. The stream is left just after the
    // record's last ';', its state clear.
    void readFromStream(std::istream& in);

    // The friend's picture: null for an empty address or while no social service has
    // installed its picture source.
    gfxWebSprite* getAvatarSprite() const;
    // Installed by the social service while it exists (null when it goes).
    static void setAvatarSpriteSource(AvatarSpriteSource source);

    // The record is only stored through its text form.
    void save(Engine::iFile*) override {}
    void load(Engine::iFile*) override {}

    std::string m_fuid;
    std::string m_name;
    std::string m_email;
    std::string m_pictureUrl;
};

// The id of a user id "<kind>_<id>": the first word after its first '_' (a bot's id in the bot
// tables); the whole id when it holds no '_'.
std::string stripUidPrefix(const std::string& fuid);
