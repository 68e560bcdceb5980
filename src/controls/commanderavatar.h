// cCommanderAvatar: a friend's avatar that also shows the level of the commander the friend
// gives (counted from 1 for the player) and a new-skill sign.
#pragma once

#include "controls/friendavatar.h"

#include <memory>
#include <string>

class gfxSprite;
class guiText;

class cCommanderAvatar : public cFriendAvatar
{
public:
    // No level text, no new-skill sign; the sign is hidden.
    cCommanderAvatar();
    ~cCommanderAvatar() override;

    // The avatar, then the "level" text and the "new_skill" sprite, whose loaded positions
    // become their offsets from the avatar's box.
    void load(Engine::iXML* node) override;
    // The avatar, then (from the box's screen position) the new-skill sign while it is shown
    // and the level.
    void draw() override;
    // The level text shows level + 1; nothing without a level text.
    void setLevel(int level);
    // The level as the avatar shows it (level + 1), also when its layout has no level text;
    // empty before the first setLevel.
    std::wstring getLevelText() const { return m_levelShown; }
    guiText* getLevel() const { return m_levelText.get(); }
    gfxSprite* getNewSkill() const { return m_newSkill.get(); }
    bool isNewSkillShown() const { return m_showNewSkill; }

private:
    std::unique_ptr<guiText> m_levelText;
    std::unique_ptr<gfxSprite> m_newSkill;
    bool m_showNewSkill = false;
    Engine::cVector2 m_levelOffset;
    Engine::cVector2 m_newSkillOffset;
    std::wstring m_levelShown;
};
