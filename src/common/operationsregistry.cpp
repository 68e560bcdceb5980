// The registry of live operations and its global pointer.
#include "common/operationsregistry.h"

#include "debug.h"

#include <climits>

namespace
{
    cOperationsRegistry* s_registry = nullptr;
}

cOperationsRegistry* getOperationsRegistry()
{
    return s_registry;
}

void setOperationsRegistry(cOperationsRegistry* registry)
{
    s_registry = registry;
}

int cOperationsRegistry::registerOperation(iOperation* operation)
{
    // Past the last id an answer could no longer be told from an older operation's: no id.
    if (m_nextId == INT_MAX)
    {
        Engine::debugLog("(EE) cOperationsRegistry: no operation id is left");
        return 0;
    }
    const int id = m_nextId++;
    m_operations[id] = operation;
    return id;
}

void cOperationsRegistry::unregisterOperation(int id)
{
    m_operations.erase(id);
}

iOperation* cOperationsRegistry::findPendingOperation(int id) const
{
    const auto found = m_operations.find(id);
    return found == m_operations.end() ? nullptr : found->second;
}
