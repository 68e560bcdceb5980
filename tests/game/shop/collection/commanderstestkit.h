// Shared by the commander tests: a report system that records what is reported, commanders of a
// given owner, and a progress fixture over the default content whose commander tables are put
// back to empty when the case ends.
#pragma once

#include "progressfixture.h"

#include "common/commander.h"

#include "engine/reportsystem.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace commanderstest
{
    // Every event with parameters, as "name param=value ...".
    class cRecordingReports : public Engine::cReportSystem
    {
    public:
        explicit cRecordingReports(std::vector<std::string>* lines) : m_lines(lines) {}
        void logEventWithParams(const char* name, ...) override
        {
            std::string line = name;
            va_list args;
            va_start(args, name);
            while (const char* key = va_arg(args, const char*))
            {
                const char* value = va_arg(args, const char*);
                line += std::string(" ") + key + "=" + (value ? value : "");
            }
            va_end(args);
            m_lines->push_back(line);
        }

    private:
        std::vector<std::string>* m_lines;
    };

    // Installs a recording report system for the guard's lifetime.
    class cReportsGuard
    {
    public:
        cReportsGuard() { Engine::setReportSystem(new cRecordingReports(&m_lines)); }
        ~cReportsGuard() { Engine::setReportSystem(nullptr); }
        std::vector<std::string> m_lines;
    };

    inline cFriendInfo ownerOf(const std::string& fuid)
    {
        cFriendInfo owner;
        owner.m_fuid = fuid;
        owner.m_name = "Friend " + fuid;
        owner.m_email = fuid + "@friends.invalid";
        owner.m_pictureUrl = "pics/" + fuid + ".png";
        return owner;
    }

    inline cCommander commanderOf(const std::string& fuid, float experience = 0.0f, unsigned level = 0)
    {
        const cFriendInfo owner = ownerOf(fuid);
        cCommander commander(&owner);
        commander.m_experience = experience;
        commander.m_level = level;
        return commander;
    }

    class CommandersTest : public progresstest::ProgressTest
    {
    protected:
        CommandersTest()
        {
            dataFile("game/commanders.xml", qmtest::readFile(qmtest::sourcePath("../data/game/commanders.xml")));
        }
        ~CommandersTest() override
        {
            stopState();
            cCommander::clearConfig();
        }
    };
}
