// The editor mode for the level's tower cells: the battlefield cut into square cells, each with
// a value 0, 1 or 2 that a press cycles; saving writes the level's mask file, one byte a cell.
#pragma once

#include "editor/editormode.h"

#include <memory>
#include <vector>

class gfxAnimation;

class cTowerEditorMode : public cEditorMode
{
public:
    cTowerEditorMode();
    ~cTowerEditorMode() override;

    void update(float dt) override;
    void draw() override;
    std::wstring getInfo() const override;
    // Writes the mask file (the level node is not touched).
    void save() override;
    void setNode(Engine::iXML* node) override;

    int getCellSize() const { return m_cellSize; }
    int getColumns() const { return m_columns; }
    int getRows() const { return m_rows; }
    const Engine::cVector2& getGridOrigin() const { return m_gridOrigin; }
    const std::vector<uint8_t>& getMask() const { return m_mask; }
    const std::string& getMaskFile() const { return m_maskFile; }

private:
    void readCellSkin();
    // Reads the mask file over the grid's values when its size fits; false when it did not open.
    bool readMask(const std::string& name);

    int m_cellSize = 0;
    float m_cellScale = 0.0f;
    std::unique_ptr<gfxAnimation> m_cellSprite;
    Engine::cVector2 m_gridOrigin;
    std::vector<uint8_t> m_mask;
    int m_columns = 0;
    int m_rows = 0;
    std::string m_maskFile;
};
