// The registry of named logs: creates each log on its first request and owns it until the end.
#include "config/log.h"

namespace Engine
{
    cLogManager::~cLogManager()
    {
        for (auto& [name, log] : m_logs)
            log.reset();
        m_logs.clear();
    }

    iLog* cLogManager::getLog(const std::wstring& name, bool overwrite)
    {
        auto found = m_logs.find(name);
        if (found != m_logs.end())
            return found->second.get();
        // Built before it is registered: a failed creation leaves no entry, so a later request
        // tries again.
        auto log = std::make_unique<cLog>(name, overwrite);
        iLog* result = log.get();
        m_logs.emplace(name, std::move(log));
        return result;
    }

    iLogManager& getLogInstance()
    {
        if (iLogManager* live = iLogManager::getInstance())
            return *live;
        static cLogManager s_registry;
        return s_registry;
    }
}
