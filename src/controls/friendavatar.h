// cFriendAvatar: a player's picture inside a fixed avatar box: the picture (often a friend's web
// picture) is drawn at the size and place of a default avatar sprite, with a frame over it;
// without a picture the default avatar itself is drawn.
#pragma once

#include "vector2.h"

#include <memory>

class gfxSprite;

namespace Engine
{
    class iXML;
}

class cFriendAvatar
{
public:
    // No picture, no sprites.
    cFriendAvatar();
    virtual ~cFriendAvatar();
    cFriendAvatar(const cFriendAvatar&) = delete;
    cFriendAvatar& operator=(const cFriendAvatar&) = delete;

    // "avatar_hotspot", the default avatar "def_avatar" and the "frame" (whose position becomes
    // its offset from the default avatar); a sprite loaded again replaces the old one.
    virtual void load(Engine::iXML* node);
    // The picture in the box (or the default avatar), then the frame; nothing without a
    // default avatar.
    virtual void draw();
    // Does nothing.
    virtual void update(float) {}

    // The picture to show; the caller keeps it. Null shows the default avatar.
    void setPicture(gfxSprite* picture) { m_picture = picture; }
    gfxSprite* getPicture() const { return m_picture; }
    // Moves the box (the default avatar); nothing without one.
    void setPosition(const Engine::cVector2& point);
    gfxSprite* getDefaultAvatar() const { return m_defaultAvatar.get(); }

private:
    gfxSprite* m_picture = nullptr;
    Engine::cVector2 m_hotspot;
    std::unique_ptr<gfxSprite> m_defaultAvatar;
    std::unique_ptr<gfxSprite> m_frame;
    Engine::cVector2 m_frameOffset;
};
