// A report system that records every event with its parameters, installed for one case: the
// engine's own report system drops them.
#pragma once

#include "engine/reportsystem.h"

#include <cstdarg>
#include <string>
#include <vector>

namespace progresstest
{
    // Turns each logged event into an entry of one list, so a case can check which events went
    // out, in what order and with which parameters. The plain and end calls store just a name and
    // drop their number, while the two calls with parameters pass their variable arguments to
    // record, which reads them as pairs. The numbered hooks and the session calls do nothing. A
    // scope object installs the recorder and gives access to its list while it lives.
    struct sReportedEvent
    {
        std::string call; // "event", "params", "timed" or "end"
        std::string name;
        std::vector<std::string> params; // name, value, name, value...
    };

    class cRecordingReports : public Engine::iReportSystem
    {
    public:
        void logEvent(const char* name, int32_t) override { m_events.push_back({"event", name, {}}); }
        void reportHook2() override {}
        void reportHook3() override {}
        void reportHook4() override {}
        void logEventWithParams(const char* name, ...) override
        {
            va_list args;
            va_start(args, name);
            record("params", name, args);
            va_end(args);
        }
        void endTimedEvent(const char* name, int32_t) override { m_events.push_back({"end", name, {}}); }
        void reportHook7() override {}
        void reportHook8() override {}
        void reportHook9(int32_t, int32_t) override {}
        void reportHook10() override {}
        void logTimedEventWithParams(const char* name, ...) override
        {
            va_list args;
            va_start(args, name);
            record("timed", name, args);
            va_end(args);
        }
        void onSessionResumed() override {}
        void onSessionPaused() override {}
        void reportHook14(int32_t, int32_t) override {}

        std::vector<sReportedEvent> m_events;

    private:
        void record(const char* call, const char* name, va_list args)
        {
            sReportedEvent event{call, name, {}};
            // Reads names until a null one, so the caller must end the list with a null const
            // char*. The arguments "level", "3", null give params {"level", "3"}; a null in first
            // place gives none.
            while (const char* key = va_arg(args, const char*))
            {
                event.params.push_back(key);
                const char* value = va_arg(args, const char*);
                // A std::string must not be built from a null pointer, so a null value is kept as
                // text and the reading goes on.
                event.params.push_back(value ? value : "(null)");
            }
            m_events.push_back(event);
        }
    };

    // Installs a recording report system for the scope; the engine's setter deletes it after.
    class cScopedReports
    {
    public:
        cScopedReports() : m_reports(new cRecordingReports) { Engine::setReportSystem(m_reports); }
        ~cScopedReports() { Engine::setReportSystem(nullptr); }
        std::vector<sReportedEvent>& events() { return m_reports->m_events; }

    private:
        cRecordingReports* m_reports;
    };
}
