// cCommanderAvatar: a friend's avatar that also shows the level of the commander the friend
// gives, counted from 1 for the player.
#pragma once

#include "friends/friendavatar.h"

#include <memory>

class guiText;

class cCommanderAvatar : public cFriendAvatar
{
public:
    cCommanderAvatar();
    ~cCommanderAvatar() override;

    // The avatar, then the "level" text (placed from the avatar's box).
    void load(Engine::iXML* node) override;
    // The avatar, then the level.
    void draw() override;
    // Shows level + 1.
    void setLevel(unsigned level);
    const std::wstring& getLevelText() const { return m_levelText; }

private:
    std::unique_ptr<guiText> m_level;
    std::wstring m_levelText;
};
