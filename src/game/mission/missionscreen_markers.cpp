// The mission screen's wave markers: made when a mission starts, shown at each wave start, and
// rebuilt (started at once) when the camera's zoom or the screen's size changed.
#include "game/mission/missionscreen.h"

#include "game/mainwavemarker.h"
#include "game/panzoom.h"
#include "gfx/gfxrenderer.h"

void cMissionScreen::createWaveMarker()
{
    deleteWaveMarker();
    m_waveMarker = std::make_unique<cMainWaveMarker>(m_world.get(), m_panZoom.get());
    m_mainWaveMarker = m_waveMarker.get();
    m_waveMarkerZoom = m_panZoom ? m_panZoom->getZoom() : 0.0f;
    m_waveMarkerScreen[0] = gfxRenderer::getScreenWidth();
    m_waveMarkerScreen[1] = gfxRenderer::getScreenHeight();
}

void cMissionScreen::deleteWaveMarker()
{
    m_mainWaveMarker = nullptr;
    m_waveMarker.reset();
}

void cMissionScreen::startWaveMarker()
{
    if (!m_waveMarker)
        createWaveMarker();
    m_waveMarker->start(false);
}

void cMissionScreen::updateWaveMarker(float dt)
{
    if (!m_waveMarker)
        return;
    const float zoom = m_panZoom ? m_panZoom->getZoom() : 0.0f;
    if (zoom != m_waveMarkerZoom || gfxRenderer::getScreenWidth() != m_waveMarkerScreen[0] ||
        gfxRenderer::getScreenHeight() != m_waveMarkerScreen[1])
    {
        createWaveMarker();
        m_waveMarker->start(true);
    }
    m_waveMarker->update(dt);
}
