// A deck of the tests' own over the fixture settings: the towers kept in memory, hero slots for
// the count and a buy button per slot not bought; a plain list control for the friends list;
// heroes made by kind and commander.
#pragma once

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/listslots.h"
#include "shop/collection/towerslistcontrol.h"
#include "xml/xml.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace herolisttest
{
    // A deck that keeps its towers in a vector: hero slots for the count, then one buy button
    // per slot not bought; insertAt records the call and takes the tower when told to.
    class cTestDeck : public cTowersListControl
    {
    public:
        void load(Engine::iXML* node) override
        {
            Engine::iXML* world = findNodeForCurrentWorld(node);
            if (!world)
                return;
            cTowersListControl::load(world);
            Engine::iXML* proto = nullptr;
            if (world->getChild("tower_icon_proto", proto))
            {
                m_towerIconProto = std::make_unique<gfxSprite>(proto, "slot");
                float size[2] = {0.0f, 0.0f};
                wstringToFloat2(size, proto->getAttribute("slot_size"));
                m_slotSize = Engine::cVector2(size[0], size[1]);
            }
            m_node = node;
            m_world = world;
        }

        void rebuild() override
        {
            if (!m_list)
                return;
            m_list->clear();
            m_towers.resize(static_cast<size_t>(std::max(m_count, 0)));
            for (int i = 0; i < m_count; ++i)
            {
                auto* slot = new cHeroDeckTowerSlot(this, i + 1, m_world, m_rankIconDelta, m_rankDelta);
                slot->addActionListener("release", &cTowersListControl::onSlotReleased, reinterpret_cast<intptr_t>(this));
                slot->setTower(&m_towers[static_cast<size_t>(i)]);
                slot->setBackground(m_towerIconProto.get());
                slot->setListIndex(static_cast<int>(m_list->getItemCount()));
                m_list->addItem(slot);
            }
            Engine::iXML* additional = nullptr;
            if (!m_world->getChild("additional_slot", additional))
                return;
            const int bought = m_count - static_cast<int>(m_slotsInUse);
            for (int k = 0; k < static_cast<int>(m_slotsTotal) - m_count; ++k)
                m_list->addItem(new cAdditionalSlotInHeroDeck(m_count + k + 1, additional, "slot", bought + k));
        }

        void update(float dt) override
        {
            if (m_needsRebuild)
            {
                rebuild();
                m_needsRebuild = false;
            }
            cTowersListControl::update(dt);
        }

        bool insertAt(int& index, const cHeroTowerProperties& tower, cHeroTowerProperties& displaced) override
        {
            cTowersListControl::insertAt(index, tower, displaced);
            inserts.push_back(index);
            if (!accept || index < 0 || index >= m_count)
                return false;
            displaced = m_towers[static_cast<size_t>(index)];
            m_towers[static_cast<size_t>(index)] = tower;
            return true;
        }

        cHeroTowerProperties& tower(int index) { return m_towers[static_cast<size_t>(index)]; }

        std::vector<int> inserts;
        bool accept = true;

    private:
        Engine::iXML* m_world = nullptr;
        std::vector<cHeroTowerProperties> m_towers;
    };

    // A list control that only loads its list (the friends list of a drag).
    class cPlainList : public cTowersListControl
    {
    };

    // A hero of a kind, with a commander of that level when the owner is not empty.
    inline cHeroTowerProperties hero(int kind, const std::string& owner = "", unsigned level = 0)
    {
        cHeroTowerProperties tower;
        tower.m_kind = kind;
        if (!owner.empty())
        {
            tower.m_commander.m_kind = 1;
            tower.m_commander.m_level = level;
            tower.m_commander.m_owner.m_fuid = owner;
        }
        return tower;
    }

}
