// The developer's world editor over a running mission: five editing modes of the level in the
// world's map file, zoom steps on the mission's camera, undo, and saving back to the map file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class iXML;
}

class cAnimatedText;
class cEditorMode;
class guiManager;

class cEditor
{
public:
    enum eCommand
    {
        kNextMode = 1,
        kSaveAll = 2,
        kUndo = 3,
        kZoomIn = 4,
        kZoomOut = 5,
        kToggleGui = 6,
    };
    static constexpr int kModeCount = 5;
    static constexpr int kTowerMode = 0;
    static constexpr int kPathMode = 1;
    static constexpr int kObjectsMode = 2;
    static constexpr int kCrossroadsMode = 3;
    static constexpr int kBridgesMode = 4;

    cEditor();
    virtual ~cEditor();

    cEditor(const cEditor&) = delete;
    cEditor& operator=(const cEditor&) = delete;

    // Deactivating undoes the editor's own zoom steps.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void update(float dt);
    void draw();
    int nextMode();
    void setCurrentMode(int index) { m_currentMode = index; }
    int getCurrentMode() const { return m_currentMode; }
    cEditorMode* getMode(int index) const;
    // The current mode reads its level node again.
    void undo();
    // Every mode writes into the level node, the document goes to the map file it was read
    // from, and the file is read back. A failed write is reported on the info line and keeps
    // the edits.
    void saveAll();
    void zoomBy(int steps);
    void resetZoom() { zoomBy(-m_zoomSteps); }
    // Finds the map file of the current world; without keepCached it is read anew from disk.
    void loadWorld(bool keepCached);
    // Gives every mode the level node of the current mission; false when there is none.
    bool applyNodes();
    // True while pointer 0 is down over one of the editor's buttons, or over what the current
    // mode picks there, or while the mode drags: the screen under the editor leaves that press
    // to the editor.
    bool holdsPointer();
    // The map file the document was read from (empty when none) and the level's index in it.
    const std::string& getMapName() const { return m_mapName; }

    bool isGuiVisible() const { return m_guiVisible; }
    // The last save's error, empty after a good save.
    const std::string& getSaveError() const { return m_saveError; }
    const std::wstring& getInfoLine() const { return m_infoLine; }

private:
    void createGui();
    void placeInfoText();
    std::string findMapName() const;
    // Reads the map file (anew without keepCached) and gives the modes the level at mission.
    void openMap(const std::string& name, int mission, bool keepCached);
    bool applyLevel(int mission);

    bool m_guiVisible = true;
    int m_currentMode = 0;
    bool m_active = false;
    std::vector<std::unique_ptr<cEditorMode>> m_modes;
    cAnimatedText* m_infoText = nullptr;
    std::unique_ptr<guiManager> m_gui;
    Engine::iXML* m_mapXml = nullptr;
    std::string m_mapName;
    int m_mission = -1;
    // The mission's level in the map document; null when there is none.
    Engine::iXML* m_level = nullptr;
    int m_zoomSteps = 0;
    float m_lastZoom = 1.0f;
    std::string m_saveError;
    std::wstring m_infoLine;
};
