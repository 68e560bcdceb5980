// The engine's one report system, replaced through its setter.
#include "engine/reportsystem.h"

#include <memory>

namespace Engine
{
    namespace
    {
        std::unique_ptr<iReportSystem> s_reportSystem;
    }

    void setReportSystem(iReportSystem* system)
    {
        s_reportSystem.reset(system);
    }

    iReportSystem* getReportSystem()
    {
        return s_reportSystem.get();
    }
}
