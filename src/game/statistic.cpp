// The battle panel: its widgets, the money pulse and the save record.
#include "game/statistic.h"

#include "common/bankrequests.h"
#include "common/gamestate.h"
#include "common/xmldocuments.h"
#include "debug.h"
#include "file/ifile.h"
#include "game/healthsinfo.h"
#include "game/moneyhealthsinfo.h"
#include "game/waveinfo.h"
#include "gfx/gfxrenderer.h"
#include "gui/guimanager.h"
#include "ui/guibuttonex.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdint>

namespace
{
    // Runs the battle panel: it shows the game state's money and lives, handles the buy buttons,
    // pulses the money counter and stores the figures in a save. The game state holds the values;
    // update() copies them into the widgets on every call, so loadRecord() only has to write to
    // the state. The pulse is set up by startMoneyPulse(), advanced by update() and applied by
    // draw(). Widgets missing from the layout stay null, so their pointers are tested before use.
    const char* const kLayoutFile = "game/statistic.xml";
    const char* const kBuyLivesPage = "buy_healths_page";
}

cStatistic::cStatistic() : m_widgets(std::make_unique<guiManager>())
{
    if (Engine::iXML* layout = getExistingXml(kLayoutFile))
    {
        // Only the widgets the layout describes exist; the others stay null.
        if (findXmlChild(layout, "money"))
            m_widgets->add(m_money = new cGameMoneyHealthsInfo(kMoneyId, layout, "money"));
        if (findXmlChild(layout, "lives"))
            m_widgets->add(m_lives = new cHealthsInfo(kLivesId, layout, "lives"));
        if (findXmlChild(layout, "wave"))
            m_widgets->add(m_wave = new cWaveInfo(kWaveId, layout, "wave"));
        if (findXmlChild(layout, "buy_money_btn"))
            m_widgets->add(new guiButtonEx(kBuyMoneyId, layout, "buy_money_btn"));
        if (findXmlChild(layout, "buy_health_btn"))
            m_widgets->add(new guiButtonEx(kBuyLivesId, layout, "buy_health_btn"));
        releaseXml(layout);
    }
    else
        Engine::debugLog("(EE) cStatistic: %s is missing; the panel has no widgets", kLayoutFile);
    // Fills the new widgets at once instead of leaving them without values until the first update.
    refresh();
}

cStatistic::~cStatistic() = default;

void cStatistic::refresh()
{
    const cGameState* state = getGameState();
    if (!state)
        return;
    if (m_money)
        m_money->setValue(state->getGameMoney(), true);
    if (m_lives)
    {
        m_lives->setValue(state->getLives(), true);
        m_lives->setStringAfter(L"");
    }
}

void cStatistic::update(float dt)
{
    if (const cGameState* state = getGameState())
    {
        if (m_money)
            m_money->setValue(state->getGameMoney(), false);
        if (m_lives)
            m_lives->setValue(state->getLives(), true);
    }
    const int command = m_widgets->update(dt);
    if (command == kBuyMoneyId || command == kBuyLivesId)
        showBankPage(kBuyLivesPage);

    // A period that is not positive has no step to pulse in (it would divide by zero).
    if (m_pulseEnabled && m_pulseCount != 0 && m_pulsePeriod > 0.0f)
    {
        // The count divides the period into equal beats: a period of 1 with a count of 4 gives
        // beats of 0.25.
        const float step = m_pulsePeriod / static_cast<float>(m_pulseCount);
        m_pulsePhase += dt;
        // Subtracting keeps the remainder, so the rhythm does not drift: a phase of 0.26 in a beat
        // of 0.25 goes on from 0.01.
        if (m_pulsePhase > step)
            m_pulsePhase -= step;
        // One full sine wave per beat, between 0.8 and 1.2: with a beat of 0.25 the counter is
        // largest at 0.0625 and back at its own size at 0.125.
        m_pulseScale = std::sin(m_pulsePhase / step * 6.2831855f) * 0.2f + 1.0f;
    }
}

void cStatistic::draw()
{
    const bool pulsing = m_pulseEnabled && m_money;
    // The counter is taken out so that the panel's own draw does not paint it a second time at
    // normal size. It is drawn and added again below, so removing it must leave the widget alive.
    if (pulsing)
        m_widgets->removeObject(kMoneyId);
    m_widgets->draw();
    if (!pulsing)
        return;
    // The whole projection is scaled, so the counter pulses about the screen's origin.
    gfxRenderer* renderer = gfxRenderer::getInstance();
    const float zoom = renderer->getZoom();
    // What is already queued has to go out under the old projection before the zoom changes; the
    // flush after the counter does the same for the scaled drawing.
    renderer->flush();
    renderer->setZoom(m_pulseScale);
    renderer->updateProjection();
    m_money->draw();
    renderer->setZoom(zoom);
    renderer->updateProjection();
    renderer->flush();
    m_widgets->add(m_money);
}

void cStatistic::setWave(int wave, int count)
{
    if (m_wave)
        m_wave->setWave(wave, count);
    // Read again at each wave change; a state without the key gives 0.
    if (const cGameState* state = getGameState())
        m_missionLivesStart = state->getInt("mission_lives_start", 0);
}

void cStatistic::setLivesVisible(bool visible)
{
    const cGameState* state = getGameState();
    // In a tournament battle the call changes nothing, whether it asks to show or to hide. Without
    // a game state the battle counts as an ordinary one.
    if (m_lives && !(state && state->isTournamentBattle()))
        m_lives->setVisible(visible);
}

void cStatistic::startMoneyPulse(bool enabled, float period, unsigned count, float peak)
{
    m_pulseEnabled = enabled;
    // The old phase and scale may stay, since draw() ignores them while the pulse is off and the
    // next start resets both.
    if (!enabled)
        return;
    m_pulsePhase = 0.0f;
    // A pulse that cannot run (no count) must not keep the last pulse's size.
    m_pulseScale = 1.0f;
    m_pulsePeriod = period;
    m_pulseCount = count;
    m_pulsePeak = peak - 1.0f;
}

void cStatistic::save(Engine::iFile* file)
{
    const cGameState* state = getGameState();
    if (!state || !file)
        return;
    // Four 32-bit values, 16 bytes in all, in the machine's byte order. loadRecord() reads them by
    // position, so a change of order or size here must be made there too and breaks existing
    // saves.
    const int32_t record[4] = {state->getGameMoney(), state->getMissionCounter(0), state->getLives(), state->getMissionCounter(1)};
    file->write(record, sizeof record);
}

void cStatistic::load(Engine::iFile* file)
{
    // Drops the result; a caller that must know whether the record was complete uses loadRecord().
    loadRecord(file);
}

bool cStatistic::loadRecord(Engine::iFile* file)
{
    cGameState* state = getGameState();
    if (!state || !file)
        return false;
    int32_t record[4] = {0, 0, 0, 0};
    const uint32_t got = file->read(record, sizeof record);
    // Checked before the first setter, so a short record leaves the game state as it was rather
    // than half replaced.
    if (got != sizeof record)
    {
        Engine::debugLog("(EE) cStatistic: the money and lives record is short (%u of %u bytes)", got, static_cast<unsigned>(sizeof record));
        return false;
    }
    state->setGameMoney(record[0]);
    state->setMissionCounter(0, record[1]);
    state->setLives(record[2]);
    state->setMissionCounter(1, record[3]);
    return true;
}
