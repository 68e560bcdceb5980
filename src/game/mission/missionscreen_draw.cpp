// The mission screen's picture: the battlefield under the camera, then the screen-space overlay,
// HUD and dialogs.
#include "game/mission/missionscreen.h"

#include "common/gamestate.h"
#include "controls/dialog.h"
#include "controls/floatingtext.h"
#include "effects/emitters/emitter.h"
#include "game/constructions/constructionsmanager.h"
#include "game/mainwavemarker.h"
#include "game/mission/collectherotowers.h"
#include "game/mission/confirmations.h"
#include "game/mission/ingamemenu.h"
#include "game/mission/missionover.h"
#include "game/panzoom.h"
#include "game/statistic.h"
#include "game/towers/towersmanager.h"
#include "game/towersbar/towersbar.h"
#include "game/waveinfoeffect.h"
#include "game/wavesplash.h"
#include "game/wavetrails.h"
#include "gfx/gfxrenderer.h"
#include "gfx/gfxsprite.h"
#include "gui/guimanager.h"

namespace
{
    // The renderer back in screen space: zoom 1, no camera offset.
    void toScreenSpace()
    {
        if (gfxRenderer* renderer = gfxRenderer::getInstance())
        {
            renderer->setZoom(1.0f);
            renderer->setCameraOffset(0.0f, 0.0f);
            renderer->updateProjection();
        }
    }
}

void cMissionScreen::draw()
{
    if (!m_missionLoaded)
        return;
    if (m_panZoom && gfxRenderer::isScreenSizeChanged())
        m_panZoom->resetView();
    if (m_panZoom)
        m_panZoom->applyToRenderer();
    drawUnits();
    if (m_floating)
        m_floating->render();
    if (m_weather)
        m_weather->draw(-1);
    // The constructions' top layer, last of the battlefield.
    if (m_constructions)
        m_constructions->draw(3);
    toScreenSpace();

    if (m_overlay && m_overlay->getDrawnWidth() > 0 && m_overlay->getDrawnHeight() > 0)
    {
        // Stretched over the whole logical screen.
        m_overlayScale[0] = static_cast<float>(gfxRenderer::getScreenWidth()) / static_cast<float>(m_overlay->getDrawnWidth());
        m_overlayScale[1] = static_cast<float>(gfxRenderer::getScreenHeight()) / static_cast<float>(m_overlay->getDrawnHeight());
        m_overlay->renderTransformed(0.0f, 0.0f, 0.0f, m_overlayScale[0], m_overlayScale[1]);
    }
    if (m_healthPane)
        m_healthPane->render();
    // A tower dragged out of the bar (or flying back to it) passes over the panes, under the
    // camera again; the switch is made only while there is one.
    if (m_towers && m_towers->getFloatedTower())
    {
        if (m_panZoom)
            m_panZoom->applyToRenderer();
        m_towers->drawFloatingTower();
        toScreenSpace();
    }
    if (m_battlefieldWidgets)
        m_battlefieldWidgets->draw();
    if (m_waveMarker)
        m_waveMarker->draw();
    if (m_statisticPanel)
        m_statisticPanel->draw();
    if (m_waveTrails)
        m_waveTrails->draw();
    // The seasonal modifiers over the markers and the statistic, under the camera again (only
    // in a battle that has them).
    if (m_amenities || m_nasties)
    {
        if (m_panZoom)
            m_panZoom->applyToRenderer();
        drawSeasonal();
        toScreenSpace();
    }
    const cGameState* state = getGameState();
    if (m_hud && !(state && state->isHeroCollection()))
        m_hud->draw();
    // The towers bar over the HUD, and the selected tower's ring over both and the corner
    // counters, which would hide its prices.
    if (m_towersBar)
        m_towersBar->draw();
    if (m_towers)
        m_towers->drawInfoPanel();
    drawTournamentHud();
    if (m_waveInfoEffect)
        m_waveInfoEffect->draw();
    if (m_waveSplash)
        m_waveSplash->draw();
    if (m_collectBanner)
        m_collectBanner->draw();
    if (m_missionOver)
        m_missionOver->draw();
    drawTournamentOver();
    if (m_inGameMenu)
        m_inGameMenu->draw();
    if (m_confirmation)
        m_confirmation->draw();
    if (m_allMissionsDialog)
        m_allMissionsDialog->draw();
    drawEditor();
}
