// Image widgets: guiImage shows one sprite, guiAnimation a frame animation that plays from the
// moment it is built, guiImageBackground an image that fades in on activate and out on deactivate.
// Images never take the pointer.
#pragma once

#include "gui/guidrawnobject.h"

class gfxSprite;

namespace Engine
{
    class iXML;
}

class guiImage : public guiDrawnObject
{
public:
    // "deep" and the sprite from the node.
    guiImage(int id, Engine::iXML* node);
    // "deep" and the sprite from the node's child of that name; without that child there is no
    // sprite: nothing is drawn, the position reads (0, 0) and placement, colour and fades are
    // ignored.
    guiImage(int id, Engine::iXML* node, const char* childName);
    // Deletes the sprite.
    ~guiImage() override;

    // The sprite at its position + the origin.
    void draw() override;
    // Replaces the sprite (owned from now on), deleting the previous one unless it is the same.
    virtual void setSprite(gfxSprite* sprite);

    // The drawn width and height in whole units; 0 without a sprite.
    int getWidth();
    int getHeight();
    // The sprite, or null.
    gfxSprite* getSprite() const { return m_sprite; }

protected:
    gfxObject* getDrawn() const override;
    // No sprite yet; subclasses build their own kind.
    explicit guiImage(int id);
    // The element the widget reads: the node, or its named child (null when missing).
    static Engine::iXML* findElement(Engine::iXML* node, const char* childName);
    // "deep" of the element.
    void readDepth(Engine::iXML* element);

    gfxSprite* m_sprite = nullptr;
};

class guiAnimation : public guiImage
{
public:
    // A frame animation from the node, playing at once.
    guiAnimation(int id, Engine::iXML* node);
    // A frame animation from the node's named child, playing at once; none without the child.
    guiAnimation(int id, Engine::iXML* node, const char* childName);
    ~guiAnimation() override;

    // Advances the animation (also while hidden).
    int update(float dt) override;

private:
    void build(Engine::iXML* element);
};

class guiImageBackground : public guiImage
{
public:
    guiImageBackground(int id, Engine::iXML* node);
    guiImageBackground(int id, Engine::iXML* node, const char* childName);
    ~guiImageBackground() override;

    // Fades in over 0.2 s, always from alpha 0 (at once to 1 when skipping fades).
    void activate() override;
    // Fades out over 0.2 s, always from alpha 1 (at once to 0 when skipping fades).
    void deactivate() override;
    // Steps a running fade and applies its alpha to the sprite.
    int update(float dt) override;

    // Makes activate and deactivate jump straight to their end value.
    void setSkipFade(bool skip) { m_skipFade = skip; }
    float getFadeAlpha() const { return m_alpha; }
    int getFadeMode() const { return m_fadeMode; }

private:
    int32_t m_fadeMode = 0;
    float m_alpha = 1.0f;
    bool m_skipFade = false;
};
