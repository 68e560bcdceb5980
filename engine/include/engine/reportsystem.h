// The analytics sink the game reports its events to. This platform sends nothing anywhere: every
// operation of the one implementation does nothing.
#pragma once

#include <cstdint>

namespace Engine
{
    class iReportSystem
    {
    public:
        virtual ~iReportSystem() = default;

        // An event with one value (the game passes 0).
        virtual void logEvent(const char* name, int32_t value) = 0;
        // Not used on this platform.
        virtual void reportHook2() = 0;
        // Not used on this platform.
        virtual void reportHook3() = 0;
        // Not used on this platform.
        virtual void reportHook4() = 0;
        // An event with parameter-name / text-value pairs, ending with a null pointer.
        virtual void logEventWithParams(const char* name, ...) __attribute__((sentinel)) = 0;
        // The end of a timed event, with one value.
        virtual void endTimedEvent(const char* name, int32_t value) = 0;
        // Not used on this platform.
        virtual void reportHook7() = 0;
        // Not used on this platform.
        virtual void reportHook8() = 0;
        // Not used on this platform.
        virtual void reportHook9(int32_t, int32_t) = 0;
        // Not used on this platform.
        virtual void reportHook10() = 0;
        // A timed event with parameter pairs, ending with a null pointer.
        virtual void logTimedEventWithParams(const char* name, ...) __attribute__((sentinel)) = 0;
        // The application came back from a pause.
        virtual void onSessionResumed() = 0;
        // The application was paused.
        virtual void onSessionPaused() = 0;
        // Not used on this platform.
        virtual void reportHook14(int32_t, int32_t) = 0;
    };

    class cReportSystem : public iReportSystem
    {
    public:
        // Each operation does nothing.
        void logEvent(const char*, int32_t) override {}
        void reportHook2() override {}
        void reportHook3() override {}
        void reportHook4() override {}
        void logEventWithParams(const char*, ...) override {}
        void endTimedEvent(const char*, int32_t) override {}
        void reportHook7() override {}
        void reportHook8() override {}
        void reportHook9(int32_t, int32_t) override {}
        void reportHook10() override {}
        void logTimedEventWithParams(const char*, ...) override {}
        void onSessionResumed() override {}
        void onSessionPaused() override {}
        void reportHook14(int32_t, int32_t) override {}
    };

    // The engine's report system: the setter deletes the previous one and keeps the new one
    // (null clears it); the getter gives it, or null.
    void setReportSystem(iReportSystem* system);
    iReportSystem* getReportSystem();
}
