// The tower cells mode: the grid, its presses, its drawing and the mask file.
#include "editor/towereditormode.h"

#include "editor/mapfile.h"

#include "common/pointer.h"
#include "common/xmldocuments.h"
#include "boundedconvert.h"
#include "convert.h"
#include "debug.h"
#include "file/wholefile.h"
#include "game/panzoom.h"
#include "gfx/gfxanimation.h"
#include "resource/resourcemanager.h"
#include "mathutil.h"
#include "xml/xml.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
    // The largest grid cell a skin may name, in pixels.
    constexpr int kMaxCellSize = 1000000;
}

cTowerEditorMode::cTowerEditorMode() = default;

// Defined here because the header only forward-declares gfxAnimation, which must be a complete
// type when the unique_ptr is destroyed.
cTowerEditorMode::~cTowerEditorMode() = default;

void cTowerEditorMode::readCellSkin()
{
    // The first skin of "cells", else the battlefield's own "cell" skin.
    Engine::iXML* description = openDataXml("game/worlds.xml");
    Engine::iXML* skin = nullptr;
    Engine::iXML* cells = findXmlChild(description, "cells");
    if (!cells || !cells->getChildAt(0, skin, nullptr))
        skin = findXmlChild(description, "cell");
    if (!skin)
        return;
    m_cellSprite = std::make_unique<gfxAnimation>(skin);
    Engine::cRect rect;
    m_cellSprite->getRect(rect);
    // The rectangle holds the width and height in its right and bottom fields.
    rect.right -= 2.0f;
    // The trimmed rectangle is set back on the sprite and also used for the width below, so the
    // scale fits the part that is drawn.
    rect.bottom -= 2.0f;
    m_cellSprite->setRect(rect);
    wstringToIntWithin(m_cellSize, skin->getAttribute("cell_size"), 0, kMaxCellSize);
    const int width = Engine::truncateToInt(static_cast<float>(Engine::truncateToInt(rect.right)) * m_cellSprite->getScale().x);
    // The factor that stretches the picture to one cell: a width of 52 trimmed to 50, at sprite
    // scale 1 and with a cell size of 40, gives 0.8. A width of zero gives 0 instead of a division
    // by zero.
    m_cellScale = width > 0 ? static_cast<float>(m_cellSize) / static_cast<float>(width) : 0.0f;
}

void cTowerEditorMode::setNode(Engine::iXML* node)
{
    m_node = node;
    // Everything about the old grid is dropped first, so each early return below leaves an empty
    // grid and no file name, and save() then writes nothing.
    m_mask.clear();
    m_columns = 0;
    m_rows = 0;
    m_maskFile.clear();
    readCellSkin();
    Engine::iXML* background = findXmlChild(node, "background");
    if (!background)
        return;
    const Engine::cVector2 origin = getBackgroundOffset(gfxSprite(background, nullptr));
    std::string name;
    wstringToString(name, background->getAttribute("mask"));
    // Without a cell size there is no grid: nothing is shown, pressed or written.
    if (m_cellSize <= 0)
        return;
    const int width = getWorldWidth();
    const int height = getWorldHeight();
    // Rounded up so that the cells cover the whole world: a width of 1000 with cells of 60 needs
    // 17 columns, which span 1020.
    m_columns = Engine::truncateToInt(std::ceil(static_cast<float>(width) / static_cast<float>(m_cellSize)));
    m_rows = Engine::truncateToInt(std::ceil(static_cast<float>(height) / static_cast<float>(m_cellSize)));
    if (m_columns <= 0 || m_rows <= 0)
    {
        m_columns = 0;
        m_rows = 0;
        return;
    }
    // Centres the grid on the world. In the example above (1000 - 1020) / 2 is -10, so the first
    // column starts 10 units left of the background's origin.
    m_gridOrigin = origin + Engine::cVector2(static_cast<float>((width - m_columns * m_cellSize) / 2),
                                             static_cast<float>((height - m_rows * m_cellSize) / 2));
    // Every cell starts at 1, and the size set here is what readMask() compares the file with, so
    // this must come before it. The factors are widened before the multiplication to keep it from
    // overflowing int.
    m_mask.assign(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 1);
    // Only a mask file that opened is written back: a missing one stays missing.
    if (readMask(name))
        m_maskFile = name;
}

bool cTowerEditorMode::readMask(const std::string& name)
{
    if (name.empty())
        return false;
    if (!isSafeDataName(name))
    {
        Engine::debugLog("(WW) cTowerEditorMode: the mask name \"%s\" leaves the data folder", name.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    bool read = false;
    // An exception from the read counts as "not found", so the attempt on the disk below still
    // gets its turn.
    try
    {
        read = Engine::readWholeFile(name, bytes);
    }
    catch (...)
    {
        read = false;
    }
    // A mask rewritten since the start may be on the disk but not in the index.
    if (!read && !getDataFolder().empty())
    {
        std::ifstream in(getDataFolder() + name, std::ios::binary);
        read = in.is_open();
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!read)
    {
        Engine::debugLog("(WW) cTowerEditorMode: no mask \"%s\": every cell 1, nothing is saved", name.c_str());
        return false;
    }
    // Only a file with exactly one byte per cell replaces the values. An empty file keeps the ones
    // without a message, and any other size is logged.
    if (bytes.size() == m_mask.size())
        m_mask = std::move(bytes);
    else if (!bytes.empty())
        Engine::debugLog("(WW) cTowerEditorMode: mask \"%s\" holds %zu bytes, the grid %zu cells: ignored", name.c_str(), bytes.size(),
                         m_mask.size());
    // True says that the file opened, even if its bytes were not used; setNode() then remembers
    // the name and save() writes the current grid to it.
    return true;
}

void cTowerEditorMode::update(float)
{
    Engine::cVector2 local;
    bool changed = false;
    // Only a change of the pointer counts, so holding it down does not keep cycling the cell.
    if (!readEditorPointer(m_gridOrigin, local, changed) || !changed || m_cellSize <= 0)
        return;
    // Negative positions must be turned away here, since truncation would take -0.5 to cell 0. The
    // upper edges are excluded, which keeps the index below inside the mask.
    if (local.x < 0.0f || local.y < 0.0f || local.x >= static_cast<float>(m_cellSize * m_columns) || local.y >= static_cast<float>(m_cellSize * m_rows))
        return;
    const int column = Engine::truncateToInt(local.x / static_cast<float>(m_cellSize));
    const int row = Engine::truncateToInt(local.y / static_cast<float>(m_cellSize));
    // Cells are stored row by row: with 17 columns and cells of 60, a press at (130, 70) is column
    // 2, row 1, index 19.
    uint8_t& value = m_mask[static_cast<size_t>(row * m_columns + column)];
    // Cycles 0, 1, 2 and back to 0; a larger byte read from the file also goes to 0.
    value = value > 1 ? 0 : static_cast<uint8_t>(value + 1);
}

void cTowerEditorMode::draw()
{
    if (!m_cellSprite || m_cellSize <= 0)
        return;
    const float scale = getEditorZoom() * m_cellScale;
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
        {
            // The cell's value is used directly as the frame number of the skin.
            m_cellSprite->setFrame(m_mask[static_cast<size_t>(row * m_columns + column)]);
            const Engine::cVector2 at =
                editorToScreen(m_gridOrigin + Engine::cVector2(static_cast<float>(column * m_cellSize), static_cast<float>(row * m_cellSize)));
            m_cellSprite->renderTransformed(at.x, at.y, 0.0f, scale, scale);
        }
}

std::wstring cTowerEditorMode::getInfo() const
{
    // The pointer in game units, as the mode's presses see it, then on the battlefield.
    Engine::cVector2 at;
    getPointerPosition(at);
    // Without a camera the position stays in the units the pointer gave.
    if (cPanZoom* camera = getPanZoom())
        camera->screenToWorld(at);
    char text[100];
    std::snprintf(text, sizeof text, "mouse pos.x = %f, pos.y= %f", at.x, at.y);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

void cTowerEditorMode::save()
{
    // Cleared first, so an error from an earlier save does not outlive a later one that succeeds
    // or has nothing to write.
    m_saveError.clear();
    if (m_maskFile.empty() || m_mask.empty())
        return;
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    if (resources)
        resources->forgetResource(m_maskFile);
    // The raw values, row by row with no header, which is the layout readMask() expects.
    const std::string bytes(m_mask.begin(), m_mask.end());
    if (!writeEditedFile(m_maskFile, bytes, m_saveError))
        Engine::debugLog("(EE) cTowerEditorMode: the mask was not saved: %s", m_saveError.c_str());
    // Also reached after a failed write, which is only logged and kept in m_saveError.
    if (resources)
        resources->forgetResource(m_maskFile);
}
