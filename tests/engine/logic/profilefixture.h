// The fixture of the profile tests: a case folder with its game world, the open profile, and
// hooks that count their calls and write a recognisable starting value.
#pragma once

#include "profiletestkit.h"
#include "testsupport.h"

#include "logic/profile.h"
#include "logic/properties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace profiletest
{
    // The coins a new player starts with.
    constexpr int kStartingCoins = 100;

    inline int s_startingCalls = 0;
    inline int s_damagedCalls = 0;

    inline void countStartingValues()
    {
        ++s_startingCalls;
        Engine::cIntProperties::setValue("coins", kStartingCoins);
    }

    inline void countDamagedProfile() { ++s_damagedCalls; }

    // The list file's text as the profile writes it.
    inline std::string listText(unsigned nextId, const std::string& current, bool playing, const std::string& entries)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"" + std::to_string(nextId) + "\" CurrentUser=\""
               + current + "\" NowPlaying=\"" + (playing ? "1" : "0") + "\" >\n" + entries + "</Profiles>";
    }

    inline std::string entry(const std::string& name, unsigned id)
    {
        return "<Profile Name=\"" + name + "\" ID=\"" + std::to_string(id) + "\" />\n";
    }

    // A property file holding Int records.
    inline std::string propsText(const std::string& records)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n" + records + "</props>";
    }

    inline std::string intRecord(const std::string& key, int value)
    {
        return "<p n=\"" + key + "\" v=\"" + std::to_string(value) + "\" t=\"Int\" />\n";
    }

    class ProfileTest : public ::testing::Test
    {
    protected:
        ProfileTest() : m_world(withConstants(qmtest::caseDir() + "/app/"))
        {
            s_startingCalls = 0;
            s_damagedCalls = 0;
            Engine::cProfile::setStartingValuesHook(countStartingValues);
            Engine::cProfile::setDamagedProfileHook(countDamagedProfile);
        }
        ~ProfileTest() override
        {
            m_profile.reset();
            Engine::cProfile::setStartingValuesHook(nullptr);
            Engine::cProfile::setDamagedProfileHook(nullptr);
        }

        // Opens the profile of a name, closing (and so saving) the one open before.
        void open(std::string name)
        {
            m_profile.reset();
            m_profile = std::make_unique<Engine::cProfile>(name.c_str());
        }
        // Closes the open profile; read-only closes write nothing.
        void close(bool readOnly = false)
        {
            if (m_profile && readOnly)
                m_profile->setReadOnly(true);
            m_profile.reset();
        }
        // Makes a saved profile holding Int "who" = who, and closes it.
        void makeProfile(const std::string& name, int who)
        {
            open(name);
            Engine::cIntProperties::setValue("who", who);
            ASSERT_TRUE(m_profile->save());
            close();
        }
        int intValue(const std::string& key) const
        {
            return Engine::cIntProperties::hasValue(key) ? Engine::cIntProperties::getValue(key) : -12345;
        }

        cProfileWorld m_world;
        std::unique_ptr<Engine::cProfile> m_profile;
    };
}
