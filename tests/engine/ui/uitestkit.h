// Helpers of the display-tree tests: probe views and controls that log their passes and their
// deletion, captured assertion reports, XML elements from text, and the clean-up that hands
// every view a test left behind to the scavenger.
#pragma once

#include "debug.h"
#include "scavenger.h"
#include "ui/control.h"
#include "ui/view.h"
#include "ui/viewpasses.h"
#include "xml/xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace uitest
{
    using namespace Engine;

    // What the probes did, in order: "render:name", "update:name", "delete:name".
    inline std::vector<std::string>& events()
    {
        static std::vector<std::string> s_events;
        return s_events;
    }

    inline int countEvents(const std::string& event) { return static_cast<int>(std::count(events().begin(), events().end(), event)); }

    // The events logged since the last call, and forgets them.
    inline std::vector<std::string> takeEvents()
    {
        std::vector<std::string> out;
        out.swap(events());
        return out;
    }

    // Expressions of the assertion reports since the fixture started.
    inline std::vector<std::string>& assertions()
    {
        static std::vector<std::string> s_assertions;
        return s_assertions;
    }

    inline void captureAssertion(const char* expression, const char*, int) { assertions().push_back(expression); }

    // Views alive, so that a test's leftovers can be discarded after it.
    inline std::set<cView*>& liveViews()
    {
        static std::set<cView*> s_views;
        return s_views;
    }

    // A view or control that logs its passes and its deletion under a name.
    template <class Base>
    class tProbe : public Base
    {
    public:
        tProbe(const std::string& name, cView* parent) : Base(parent), m_name(name) { liveViews().insert(this); }
        // A copy of another probe's view or control under a name of its own.
        tProbe(const tProbe& other, const std::string& name) : Base(other), m_name(name) { liveViews().insert(this); }
        ~tProbe() override
        {
            liveViews().erase(this);
            events().push_back("delete:" + m_name);
            if (m_onDelete)
                m_onDelete();
        }

        void render() override
        {
            Base::render();
            events().push_back("render:" + m_name);
            if (m_onRender)
                m_onRender();
        }
        void update() override
        {
            Base::update();
            events().push_back("update:" + m_name);
            if (m_onUpdate)
                m_onUpdate();
        }

        std::string m_name;
        std::function<void()> m_onRender;
        std::function<void()> m_onUpdate;
        std::function<void()> m_onDelete;
    };

    using cProbeView = tProbe<cView>;
    using cProbeControl = tProbe<cControl>;

    // Discards every view still alive and deletes them; the lists are empty afterwards.
    inline void cleanUpViews()
    {
        const std::vector<cView*> left(liveViews().begin(), liveViews().end());
        for (cView* view : left)
            cScavenger::discard(view);
        cScavenger::freeDiscarded();
        EXPECT_TRUE(liveViews().empty());
    }

    // An element read from XML text (the document is its root element).
    inline std::unique_ptr<cXML> element(const std::string& text)
    {
        auto document = std::make_unique<cXML>(text.data(), text.size());
        return document;
    }

    // Probes, assertion capture and clean-up around each test, over a base fixture (the
    // graphics device's, for tests that need resources or the device).
    template <class Base>
    class tUiFixture : public Base
    {
    protected:
        void SetUp() override
        {
            Base::SetUp();
            events().clear();
            assertions().clear();
            setAssertHandler(captureAssertion);
        }

        // The views go first: they give back resources the base fixture's managers own. A test
        // that expects assertion reports checks and clears them; any other is a fault.
        void TearDown() override
        {
            cleanUpViews();
            EXPECT_TRUE(assertions().empty()) << assertions().front();
            setAssertHandler(nullptr);
            Base::TearDown();
        }

        // A top-level (or child) probe view, shown and enabled for both lists when asked.
        cProbeView* view(const std::string& name, cView* parent = nullptr, bool active = false)
        {
            auto* made = new cProbeView(name, parent);
            if (active)
            {
                made->showNow();
                made->enable();
                made->enableUpdate();
            }
            return made;
        }

        cProbeControl* control(const std::string& name, cView* parent = nullptr) { return new cProbeControl(name, parent); }
    };

    using UiTest = tUiFixture<::testing::Test>;
}
