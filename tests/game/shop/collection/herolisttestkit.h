// The hero lists' set-up: the game controls' fixture (real GL device under SDL's offscreen
// driver, pointer events pushed through SDL, a game state over a profile in the case's folder),
// the fixture settings of a deck and a friends list, a small deck of the test's own that keeps
// its towers in memory, and a report system that records events.
#pragma once

#include "controlstestkit.h"

#include "common/herotowerproperties.h"
#include "common/hierarchies.h"
#include "convert.h"
#include "gfx/gfxsprite.h"
#include "engine/reportsystem.h"
#include "shop/collection/additionalslots.h"
#include "shop/collection/listslots.h"
#include "shop/collection/towerslistcontrol.h"
#include "testsupport.h"
#include "xml/xml.h"

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace herolisttest
{
    using namespace controlstest;

    // Events with their parameter pairs.
    class cRecordingReports : public Engine::cReportSystem
    {
    public:
        void logEventWithParams(const char* name, ...) override
        {
            std::map<std::string, std::string> parameters;
            va_list args;
            va_start(args, name);
            while (const char* key = va_arg(args, const char*))
            {
                const char* value = va_arg(args, const char*);
                parameters[key] = value ? value : "";
            }
            va_end(args);
            events.emplace_back(name, parameters);
        }
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
    };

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

    class HeroListTest : public ControlsTest
    {
    protected:
        void SetUp() override
        {
            ControlsTest::SetUp();
            copyGameData("fonts");
            startControls();
            m_reports = new cRecordingReports;
            Engine::setReportSystem(m_reports);
            m_settings = node(qmtest::readFile(qmtest::sourcePath("game/shop/collection/fixtures/hero_lists.xml")));
        }

        void TearDown() override
        {
            m_deckOwner.reset();
            m_friendsOwner.reset();
            Engine::setReportSystem(nullptr);
            ControlsTest::TearDown();
        }

        Engine::iXML* settings(const char* name)
        {
            Engine::iXML* child = nullptr;
            EXPECT_TRUE(m_settings->getChild(name, child)) << name;
            return child;
        }

        // The fixture deck with the towers given, rebuilt.
        void loadDeck(std::initializer_list<cHeroTowerProperties> towers)
        {
            m_deck.load(settings("hero_deck"));
            m_deck.rebuild();
            int i = 0;
            for (const cHeroTowerProperties& tower : towers)
                m_deck.tower(i++) = tower;
            m_deck.rebuild();
            m_friends.load(settings("friends"));
        }

        // One frame of the deck (input, pointer refresh, update, drawing).
        void deckFrame(float dt = 1.0f / 60.0f)
        {
            pump();
            m_input->update();
            updatePointers();
            m_deck.update(dt);
            m_deck.draw();
            m_renderer->flush();
        }

        // The screen x of the middle of deck item i at the list's scroll position.
        int middleOf(int i) const { return static_cast<int>(50.0f + (static_cast<float>(i) - m_deck.getList()->getScroll()) * 100.0f - 1.0f + 45.0f); }

        cListSlot* slot(int i) { return dynamic_cast<cListSlot*>(m_deck.getList()->getItem(i)); }

        size_t countEvents(const std::string& name) const
        {
            size_t n = 0;
            for (const auto& event : m_reports->events)
                n += event.first == name ? 1 : 0;
            return n;
        }

        Engine::iXML* m_settings = nullptr;
        cRecordingReports* m_reports = nullptr;
        // Deleted before the device goes.
        std::unique_ptr<cTestDeck> m_deckOwner = std::make_unique<cTestDeck>();
        std::unique_ptr<cPlainList> m_friendsOwner = std::make_unique<cPlainList>();
        cTestDeck& m_deck = *m_deckOwner;
        cPlainList& m_friends = *m_friendsOwner;
    };
}
