// The splash screen (mode 0): the pictures of "splash/splash.xml", each fading in, staying and
// fading out, while the staged initialisation runs one step per frame; a click skips to the end.
#pragma once

#include "common/loader/resourceloader.h"

#include <memory>

class gfxSprite;

class cSplash : public cResourceLoader
{
public:
    // Splash phases.
    enum ePhase
    {
        kFadingIn = 0,
        kShowing = 1,
        kFadingOut = 2,
        kFinished = 3,
    };

    cSplash();
    ~cSplash() override;

    // Progress off, then precaching (the splash has no section: nothing is pending).
    void enter() override;
    // Once nothing is pending: reads the document's speeds and timeout and starts the first
    // picture. Returns what the loader's step returned.
    bool loadPending() override;

    // One frame of the fades and of the staged initialisation; the finished flag of the last
    // draw.
    bool update(float dt);
    // Draws the current picture; finished once the pictures are over and the staged
    // initialisation is done.
    bool draw();

    int getPhase() const { return m_phase; }
    int getPictureIndex() const { return m_pictureIndex; }
    bool isInitialised() const { return m_initialised; }
    float getSpeed() const { return m_speed; }
    float getNormalSpeed() const { return m_normalSpeed; }
    float getFastSpeed() const { return m_fastSpeed; }
    float getTimeout() const { return m_timeout; }
    gfxSprite* getSprite() const { return m_sprite.get(); }

private:
    // Starts the picture at the index (skipping unusable ones), or finishes.
    void startNextPicture();
    // Reads the three speed attributes that the element carries.
    void readSpeeds(Engine::iXML* element);
    // Runs initGameStep until it reports the initialisation done, or until a quit is asked for.
    void finishInitialisation();

    Engine::iXML* m_document = nullptr;
    int m_pictureIndex = 0;
    int m_phase = kFadingIn;
    bool m_finished = false;
    float m_shownTime = 0.0f;
    float m_speed = 0.5f;
    float m_normalSpeed = 0.5f;
    float m_fastSpeed = 3.0f;
    float m_timeout = 3.0f;
    bool m_initialised = false;
    std::unique_ptr<gfxSprite> m_sprite;
};
