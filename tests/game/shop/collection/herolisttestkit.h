// The hero lists' set-up: the game controls' fixture (real GL device under SDL's offscreen
// driver, pointer events pushed through SDL, a game state over a profile in the case's folder),
// the fixture settings of a deck and a friends list with the tests' own deck, and a report
// system that records events.
#pragma once

#include "controlstestkit.h"

#include "testdeck.h"

#include "engine/reportsystem.h"
#include "testsupport.h"

#include <cstdarg>
#include <map>
#include <memory>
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
