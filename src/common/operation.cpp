// The operations' common base: registration under an id, and the owned data processor.
#include "common/operation.h"

#include "common/operationsregistry.h"

#include "debug.h"

cOperation::cOperation()
{
    cOperationsRegistry* registry = getOperationsRegistry();
    if (!registry)
    {
        Engine::debugLog("(EE) cOperation: no operations registry: the operation gets no id and no answer");
        return;
    }
    m_id = registry->registerOperation(this);
}

cOperation::~cOperation()
{
    // The registry may already be gone at shut-down; the global pointer says so.
    if (cOperationsRegistry* registry = getOperationsRegistry())
        registry->unregisterOperation(m_id);
    delete m_processor;
}

void cOperation::processResult()
{
    if (m_processor)
        m_processor->process(this);
}

void cOperation::setDataProcessor(iDataProcessor* processor)
{
    if (processor == m_processor)
        return;
    delete m_processor;
    m_processor = processor;
}
