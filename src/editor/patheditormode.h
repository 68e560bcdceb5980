// The editor mode for the roads enemies follow: main paths and their satellites, their base
// points added, dragged and removed, and the level's "pathes" and "satellite_pathes" rebuilt.
#pragma once

#include "editor/editormode.h"
#include "xml/xmltables.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class cPath;
class guiManager;

class cPathEditorMode : public cEditorMode
{
public:
    enum eAction
    {
        kNone = 0,
        kAddPath = 1,
        kAddAlternative = 2,
        kDeletePath = 3,
        kAddPoint = 4,
        kDeletePoint = 5,
        kGenerateSatellites = 6,
    };

    cPathEditorMode();
    ~cPathEditorMode() override;

    void update(float dt) override;
    void draw() override;
    bool holdsPointer(const Engine::cVector2& screen) override;
    std::wstring getInfo() const override;
    void save() override;
    void setNode(Engine::iXML* node) override;

    void clearPaths();
    // Deletes the path; the paths that follow it stay, still satellites.
    void deletePath(cPath* path);
    // A path that follows another, or followed one that was deleted.
    bool isSatellite(const cPath& path) const;
    // The smallest non-negative id no path uses.
    int nextFreeId() const;
    // Selects the base point within 10 screen pixels of the local position, the selected path's
    // points first; false (no point selected) on a miss.
    bool pickPoint(float x, float y);

    const std::vector<std::unique_ptr<cPath>>& getPaths() const { return m_paths; }
    cPath* getSelectedPath() const { return m_selectedPath; }
    int getSelectedPoint() const { return m_selectedPoint; }
    int getAction() const { return m_action; }
    const Engine::cVector2& getOrigin() const { return m_origin; }
    guiManager* getGui() const { return m_gui.get(); }

private:
    uint32_t pathColor(const cPath& path) const;

    std::vector<std::unique_ptr<cPath>> m_paths;
    cPath* m_selectedPath = nullptr;
    int m_selectedPoint = -1;
    int m_action = kNone;
    bool m_dragging = false;
    std::unique_ptr<guiManager> m_gui;
    Engine::cVector2 m_origin;
    // Satellites whose main path was deleted: they stay satellites (saved under
    // "satellite_pathes" with no "satellite_of") though no path leads into them any more.
    std::set<const cPath*> m_orphans;
    // The attributes each road was read with ("base_index" and whatever else the mission reads),
    // written back with it. A road drawn here has none, even when it takes a deleted road's id.
    std::map<const cPath*, Engine::cXMLAttributes> m_readAttributes;
};
