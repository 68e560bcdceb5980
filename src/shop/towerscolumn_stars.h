// cTowerStars: the row of rank icons beside the shop's buy button (the next sub-level's rank of
// the selected level), and the row drawing that the shop's upgrade pages share.
#pragma once

#include "gui/guiobject.h"

#include <string>

class cNode;
class gfxAnimation2;

namespace Engine
{
    class iXML;
}

// Draws frames first .. end-1 of the icon in a row from (x, y), delta apart: align 0 centres the
// row on x, 1 runs left to right from x, 2 right to left. Nothing without an icon.
void drawRankRow(gfxAnimation2* icon, int first, int end, unsigned align, float delta, float x, float y);

class cTowerStars : public guiObject
{
public:
    // "deep", "delta", "position" and "align" of the parent's child of that name; an empty row.
    cTowerStars(int id, Engine::iXML* parent, const char* childName);
    ~cTowerStars() override;

    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    void reload() override {}

    // Frames first .. first+count-1 of the node's big rank icon (none without perks or icon).
    void setStars(const cNode* node, int first, int count);
    // The same for the big rank icon of that name (none for a null name).
    void setStarsOfIcon(const std::string* iconName, int first, int count);

    int getFirst() const { return m_first; }
    int getEnd() const { return m_end; }
    gfxAnimation2* getIcon() const { return m_icon; }

private:
    int m_first = 0;
    int m_end = 0;
    unsigned m_align = 0;
    float m_delta = 0.0f;
    gfxAnimation2* m_icon = nullptr;
    Engine::cVector2 m_position;
};
