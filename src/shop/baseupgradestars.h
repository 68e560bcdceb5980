// cBaseUpgradeStars: the row of rank icons beside the base-upgrades column's buy button (the
// next level's rank of the selected node), drawn as the towers column's row.
#pragma once

#include "gui/guiobject.h"

class cBaseUpgradeNode;
class gfxAnimation2;

namespace Engine
{
    class iXML;
}

class cBaseUpgradeStars : public guiObject
{
public:
    // "deep", "delta", "position" and "align" of the parent's child of that name; an empty row.
    cBaseUpgradeStars(int id, Engine::iXML* parent, const char* childName);
    ~cBaseUpgradeStars() override;

    void draw() override;
    const Engine::cVector2& getPosition() override { return m_position; }
    void setPosition(const Engine::cVector2& position) override { m_position = position; }
    void reload() override {}

    // Frames first .. first+count-1 of the node's big rank icon (none without perks or icon).
    void setStars(const cBaseUpgradeNode* node, int first, int count);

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
