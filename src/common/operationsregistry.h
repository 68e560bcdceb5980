// The registry of live operations by id: answers from the social network find their operation
// here, and an answer for an operation already deleted finds nothing.
#pragma once

#include <cstddef>
#include <map>

class iOperation;

class cOperationsRegistry
{
public:
    // Ids start at 1: request id 0 means "no operation".
    cOperationsRegistry() = default;
    virtual ~cOperationsRegistry() = default;
    cOperationsRegistry(const cOperationsRegistry&) = delete;
    cOperationsRegistry& operator=(const cOperationsRegistry&) = delete;

    // Enters the operation (not owned) under the next id and answers that id; ids are never
    // given twice.
    int registerOperation(iOperation* operation);
    // Forgets the entry of that id, if any.
    void unregisterOperation(int id);
    // The live operation of that id, or null.
    iOperation* findPendingOperation(int id) const;

    int getNextId() const { return m_nextId; }
    size_t getOperationCount() const { return m_operations.size(); }

private:
    std::map<int, iOperation*> m_operations;
    int m_nextId = 1;
};

// The one registry: made by the shell's initialisation before anything can make an operation,
// deleted at shut-down; null before and after.
cOperationsRegistry* getOperationsRegistry();
void setOperationsRegistry(cOperationsRegistry* registry);
