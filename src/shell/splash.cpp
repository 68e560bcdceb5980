// The splash pictures, their fades and the staged initialisation behind them.
#include "shell/splash.h"

#include "common/pointer.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "gfx/gfxsprite.h"
#include "platform/platform.h"
#include "resource/resourcemanager.h"
#include "resource/texture.h"
#include "shell/initsteps.h"
#include "xml/xml.h"

#include <algorithm>
#include <cmath>

cSplash::cSplash() = default;

cSplash::~cSplash() = default;

void cSplash::enter()
{
    setShowProgress(false);
    startPrecache();
}

bool cSplash::loadPending()
{
    const bool done = cResourceLoader::loadPending();
    if (done && !m_document && m_pictureIndex == 0 && !m_sprite)
    {
        if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
            m_document = resources->getXML("splash/splash.xml");
        // An empty document stands for a missing file: no picture, a black splash.
        if (m_document && m_document->getChildCount() == 0)
            Engine::debugLog("(WW) cSplash: \"splash/splash.xml\" has no picture");
        readSpeeds(m_document);
        startNextPicture();
    }
    return done;
}

void cSplash::readSpeeds(Engine::iXML* element)
{
    if (!element)
        return;
    // Speeds in alpha a second, the timeout in seconds: a million is past any use (a negative
    // one is read as such, to be refused below).
    // A fade of no (or no finite) speed would never end and hold the game on the splash: such
    // a value keeps the current one, as an absent attribute does.
    auto readPositive = [element](const char* name, float& value, bool zeroAllowed) {
        float read = value;
        wstringToFloatWithin(read, element->getAttribute(name), -1.0e6f, 1.0e6f);
        if (std::isfinite(read) && (read > 0.0f || (zeroAllowed && read == 0.0f)))
            value = read;
        else
            Engine::debugLog("(WW) cSplash: \"%s\" must be a finite positive number; kept %g", name, static_cast<double>(value));
    };
    readPositive("speed_normal", m_normalSpeed, false);
    readPositive("speed_hi", m_fastSpeed, false);
    readPositive("timeout", m_timeout, true);
}

void cSplash::startNextPicture()
{
    for (;;)
    {
        Engine::iXML* child = nullptr;
        if (!m_document || !m_document->getChildAt(static_cast<unsigned>(m_pictureIndex), child, nullptr) || !child)
        {
            m_phase = kFinished;
            return;
        }
        readSpeeds(child);
        m_sprite = std::make_unique<gfxSprite>(child, nullptr);
        m_sprite->setAlpha(0.0f);
        const bool first = m_pictureIndex == 0;
        ++m_pictureIndex;
        Engine::cTexture* texture = m_sprite->getTexture();
        Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
        if (!texture || texture->getImageWidth() <= 0 || texture->getImageHeight() <= 0
            || (resources && resources->isAtlasTexture(texture)))
        {
            Engine::debugLog("(WW) cSplash: picture %d has no whole texture of its own; skipped", m_pictureIndex - 1);
            continue;
        }
        const int width = texture->getImageWidth();
        const int height = texture->getImageHeight();
        m_sprite->setRect(Engine::cRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
        m_sprite->setAnchor(4);
        m_sprite->setHotspot(width / 2, height / 2);
        m_phase = kFadingIn;
        m_shownTime = 0.0f;
        if (first)
        {
            m_phase = kShowing;
            m_sprite->setAlpha(1.0f);
        }
        m_speed = m_normalSpeed;
        return;
    }
}

void cSplash::finishInitialisation()
{
    for (;;)
    {
        // The program ends after this frame: the steps left would only delay it.
        if (Engine::platform::isQuitPending())
            return;
        if (initGameStep())
            break;
    }
    m_initialised = true;
}

bool cSplash::update(float dt)
{
    float alpha = m_sprite ? m_sprite->getAlpha() : 0.0f;
    if (m_phase != kFadingOut && m_phase != kFinished && isPointerChanged(0))
    {
        m_speed = m_fastSpeed;
        m_phase = kFadingOut;
        Engine::debugLog("The splash is skipped");
        finishInitialisation();
    }
    switch (m_phase)
    {
    case kFadingIn:
        alpha += m_speed * dt;
        if (alpha > 1.0f)
        {
            alpha = 1.0f;
            m_phase = kShowing;
        }
        if (m_sprite)
            m_sprite->setAlpha(alpha);
        break;
    case kShowing:
        m_shownTime += dt;
        if (initGameStep())
            m_initialised = true;
        // A picture stays until the initialisation is done, whatever its timeout.
        if (m_initialised && m_shownTime >= m_timeout)
            m_phase = kFadingOut;
        break;
    case kFadingOut:
        alpha -= m_speed * dt;
        if (m_sprite)
            m_sprite->setAlpha(std::max(alpha, 0.0f));
        if (alpha < 0.0f)
            startNextPicture();
        break;
    case kFinished:
        // Without any picture (or after a skip of the last one) the initialisation still runs
        // to its end, one step per frame, before the splash reports finished.
        if (!m_initialised && initGameStep())
            m_initialised = true;
        break;
    default:
        break;
    }
    return m_finished;
}

bool cSplash::draw()
{
    if (m_sprite && m_phase != kFinished)
        m_sprite->render();
    const bool finished = m_phase == kFinished && m_initialised;
    if (finished && !m_finished)
        Engine::debugLog("The splash is finished");
    m_finished = finished;
    return m_finished;
}
