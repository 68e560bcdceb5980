// The world editor's frame, commands, zoom and saving.
#include "editor/editor.h"

#include "editor/bridgeseditormode.h"
#include "editor/crossroadseditormode.h"
#include "editor/editormode.h"
#include "editor/mapfile.h"
#include "editor/objectseditormode.h"
#include "editor/patheditormode.h"
#include "editor/towereditormode.h"

#include "common/gamestate.h"
#include "common/pointer.h"
#include "common/utils.h"
#include "common/worldtable.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "game/animatedtext.h"
#include "game/panzoom.h"
#include "gui/guimanager.h"
#include "resource/resourcemanager.h"
#include "xml/xml.h"

#include <climits>

namespace
{
    // Runs several editing modes over one level of a map document. Opening a map fetches the
    // document, picks the mission's child node and hands it to every mode; each frame then turns a
    // click or key into one command and updates the current mode. Saving goes the other way: the
    // modes write into the shared node, the document is written out, and the map is opened again
    // so that the modes hold nodes of the new document. Zoom steps made here are counted, so that
    // switching the editor off can take them back.
    constexpr float kZoomFactor = 0.65f;

    // base^exponent by repeated squaring in single precision; the reciprocal for negatives.
    float power(float base, int exponent)
    {
        unsigned n = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        float result = 1.0f;
        float square = base;
        while (n)
        {
            // For exponent 5, binary 101, the first round takes base, the second only squares, and
            // the third multiplies in base^4. Exponent 0 skips the loop and gives 1.
            if (n & 1u)
                result *= square;
            square *= square;
            n >>= 1;
        }
        return exponent < 0 ? 1.0f / result : result;
    }
}

cEditor::cEditor()
{
    // The order must match the header's mode constants, kTowerMode = 0 to kBridgesMode = 4,
    // because modes are looked up by their position in this vector.
    m_modes.emplace_back(std::make_unique<cTowerEditorMode>());
    m_modes.emplace_back(std::make_unique<cPathEditorMode>());
    m_modes.emplace_back(std::make_unique<cObjectsEditorMode>());
    m_modes.emplace_back(std::make_unique<cCrossroadsEditorMode>());
    m_modes.emplace_back(std::make_unique<cBridgesEditorMode>());
    m_lastZoom = getEditorZoom();
    // Needs the modes to exist already, since applyLevel hands the level node to those in m_modes.
    loadWorld(true);
    createGui();
    m_currentMode = 0;
}

cEditor::~cEditor()
{
    for (auto& mode : m_modes)
        mode.reset();
    m_gui.reset();
}

cEditorMode* cEditor::getMode(int index) const
{
    // setCurrentMode stores any index unchecked, so the range is checked here and callers must
    // expect null.
    return index >= 0 && index < static_cast<int>(m_modes.size()) ? m_modes[static_cast<size_t>(index)].get() : nullptr;
}

void cEditor::createGui()
{
    m_gui = std::make_unique<guiManager>();
    addEditorButtons(*m_gui, {{kUndo, L"(z)undo", 0, 50},
                              {kNextMode, L"(tab)next mode", 0, 120},
                              {kSaveAll, L"(s)save all", 0, 290},
                              {kToggleGui, L"(o)gui", 0, 360},
                              {kZoomIn, L"(+)zoom in", 0, 220},
                              {kZoomOut, L"(-)zoom out", 0, 170}});
    // Without an "info_world_name" entry m_infoText stays null; the buttons still work, and the
    // code that uses the text checks for it.
    Engine::iXML* menu = openDataXml("game/in_game_menu.xml");
    if (!findXmlChild(menu, "info_world_name"))
        return;
    m_infoText = new cAnimatedText(0, menu, "info_world_name");
    placeInfoText();
    m_gui->add(m_infoText);
}

void cEditor::placeInfoText()
{
    if (!m_infoText)
        return;
    float width = 0.0f;
    float height = 0.0f;
    // Asked for on each call, so the text follows a change of screen size: a width of 960 puts it
    // at x = 480. It is moved only when its x differs.
    getLogicalScreen(width, height);
    // Centred on the screen as it is now.
    if (m_infoText->getPosition().x != width * 0.5f)
        m_infoText->setPosition(Engine::cVector2(width * 0.5f, 40.0f));
}

bool cEditor::holdsPointer()
{
    Engine::cVector2 pointer;
    if (!m_active || !isPointerDown(0, &pointer))
        return false;
    // Hidden buttons must not claim a press, so they are tested only while the gui is shown; after
    // that the current mode decides.
    if (m_guiVisible && isOverEditorButton(m_gui.get(), pointer))
        return true;
    cEditorMode* mode = getMode(m_currentMode);
    return mode && mode->holdsPointer(pointer);
}

void cEditor::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Adding the negated count brings m_zoomSteps back to 0 while the camera takes the opposite
    // steps: after three steps in, the zoom is multiplied by 0.65 three times.
    if (!active)
        zoomBy(-m_zoomSteps);
}

int cEditor::nextMode()
{
    // Wraps around: with five modes, index 4 is followed by 0.
    m_currentMode = (m_currentMode + 1) % static_cast<int>(m_modes.size());
    return m_currentMode;
}

void cEditor::undo()
{
    if (cEditorMode* mode = getMode(m_currentMode))
        mode->reload();
}

void cEditor::update(float dt)
{
    if (!m_active)
        return;
    // The zoom is no longer what zoomBy left, so something else moved the camera. The counted
    // steps do not describe it any more and are dropped, so that deactivating will not undo a zoom
    // the editor did not make.
    if (getEditorZoom() != m_lastZoom)
    {
        m_zoomSteps = 0;
        m_lastZoom = getEditorZoom();
    }
    placeInfoText();
    const int clicked = m_guiVisible && m_gui ? m_gui->update(dt) : 0;
    // One command runs per frame. A typed key replaces a button click, and among the keys of the
    // chain the first match wins.
    int command = clicked;
    if (isKeyTyped(9))
        command = kNextMode;
    else if (isKeyTyped('='))
        command = kZoomIn;
    else if (isKeyTyped('-'))
        command = kZoomOut;
    else if (isKeyTyped('z'))
        command = kUndo;
    else if (isKeyTyped('s'))
        command = kSaveAll;
    // Tested apart from the chain, so it overrides whatever was chosen above.
    if (isKeyTyped('o'))
        command = kToggleGui;

    switch (command)
    {
    case kNextMode: nextMode(); break;
    case kSaveAll: saveAll(); break;
    case kUndo: undo(); break;
    case kZoomIn: zoomBy(1); break;
    case kZoomOut: zoomBy(-1); break;
    case kToggleGui:
        m_guiVisible = !m_guiVisible;
        for (auto& mode : m_modes)
            mode->setGuiVisible(m_guiVisible);
        break;
    default: break;
    }

    // Looked up after the command has run, so a switch of mode takes effect in this same frame.
    if (cEditorMode* mode = getMode(m_currentMode))
    {
        mode->update(dt);
        // m_saveError lasts until a save succeeds, so the notice stays on the line across frames
        // and modes.
        m_infoLine = m_saveError.empty() ? mode->getInfo() : mode->getInfo() + L" Save failed.";
        if (m_infoText)
            m_infoText->setText(m_infoLine);
    }
}

void cEditor::draw()
{
    if (!m_active)
        return;
    if (m_guiVisible && m_gui)
        m_gui->draw();
    if (cEditorMode* mode = getMode(m_currentMode))
        mode->draw();
}

void cEditor::zoomBy(int steps)
{
    m_zoomSteps += steps;
    if (steps == 0)
        return;
    cPanZoom* camera = getPanZoom();
    if (!camera)
        return;
    // A step in divides by 0.65 and a step out multiplies by it: from zoom 1, one step in gives
    // about 1.54 and two steps out give 0.4225.
    const float zoom = steps > 0 ? camera->getZoom() / power(kZoomFactor, steps) : camera->getZoom() * power(kZoomFactor, -steps);
    camera->setZoomCentered(zoom);
    // Read back from the camera instead of copied from zoom, because update compares it exactly
    // with what the camera reports.
    m_lastZoom = camera->getZoom();
}

std::string cEditor::findMapName() const
{
    cGameState* state = getGameState();
    Engine::iXML* worlds = findXmlChild(openDataXml("game/worlds.xml"), "worlds");
    if (!state || !worlds)
        return std::string();
    const int number = getWorldNumber(state->getCurrentWorld());
    Engine::iXML* world = nullptr;
    for (unsigned i = 0; worlds->getChildAt(i, world, nullptr); ++i)
    {
        // Set again for each entry, so a number read from the previous world cannot carry over.
        int worldNumber = -1;
        // A world number, compared only for equality.
        wstringToIntWithin(worldNumber, world->getAttribute("world_number"), INT_MIN, INT_MAX);
        if (worldNumber == number)
            return readPathAttribute(world);
    }
    return std::string();
}

void cEditor::loadWorld(bool keepCached)
{
    const cGameState* state = getGameState();
    // Without a game state the mission is -1, which applyLevel refuses, so no level is selected.
    openMap(findMapName(), state ? state->getCurrentMission() : -1, keepCached);
}

void cEditor::openMap(const std::string& name, int mission, bool keepCached)
{
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    // Cleared before the early return, so that without a map name or resource manager saveAll
    // finds no document to write.
    m_mapXml = nullptr;
    m_level = nullptr;
    // saveAll passes m_mapName itself as name; the self-assignment leaves it unchanged.
    m_mapName = name;
    m_mission = mission;
    if (name.empty() || !resources)
        return;
    if (!keepCached)
        resources->forgetResource(name);
    m_mapXml = openDataXml(name);
    // A document read anew replaces the one the modes point into.
    if (!applyLevel(mission) && !keepCached)
        for (auto& mode : m_modes)
            mode->setNode(nullptr);
}

bool cEditor::applyNodes()
{
    const cGameState* state = getGameState();
    // Takes the mission from the game state, not from m_mission, and looks it up in the document
    // already held.
    return state && applyLevel(state->getCurrentMission());
}

bool cEditor::applyLevel(int mission)
{
    // Cleared first, so that a failed lookup leaves null and saveAll will not write. m_mission
    // changes only on success.
    m_level = nullptr;
    if (!m_mapXml || mission < 0)
        return false;
    Engine::iXML* level = nullptr;
    if (!m_mapXml->getChildAt(static_cast<unsigned>(mission), level, nullptr) || !level)
        return false;
    m_level = level;
    m_mission = mission;
    for (auto& mode : m_modes)
        mode->setNode(level);
    return true;
}

void cEditor::saveAll()
{
    // Without the mission's level (no map file, or no child for the mission) nothing is written.
    // The document goes back to the file it was read from, whatever world the game state
    // names now (a developer command can change it under a running mission).
    auto* document = dynamic_cast<Engine::cXML*>(m_mapXml);
    if (!document || !m_level)
    {
        // Reads the map anew under the remembered name and mission, without asking the modes to
        // save.
        openMap(m_mapName, m_mission, false);
        return;
    }
    // The modes write into the document; the tower mode writes its mask file itself.
    std::string error;
    for (auto& mode : m_modes)
    {
        mode->save();
        // Every mode still gets to save after one has failed; only the first message is kept.
        if (error.empty())
            error = mode->getSaveError();
    }
    std::string mapError;
    if (!writeEditedFile(m_mapName, mapFileText(*document), mapError))
    {
        Engine::debugLog("(EE) cEditor: the map was not saved: %s", mapError.c_str());
        // A failed map write takes the place of a mode's message.
        error = mapError;
    }
    if (!error.empty())
    {
        // Some edits live only in memory now: keep them rather than read the old files back.
        m_saveError = error;
        return;
    }
    m_saveError.clear();
    // The old document is forgotten here, so the modes must get nodes of the new one, which
    // openMap does through applyLevel.
    openMap(m_mapName, m_mission, false);
}
