// The rule by which a queue of operations runs each frame.
#include "common/operationqueue.h"

#include "common/operation.h"

void runOperationQueue(OperationQueue& queue, float dt)
{
    bool blocked = false;
    for (auto it = queue.begin(); it != queue.end();)
    {
        // Held here, so that a processor changing the queue cannot delete the one it runs for.
        const std::shared_ptr<iOperation> operation = *it;
        if (!operation)
        {
            it = queue.erase(it);
            continue;
        }
        // Once blocked the queue stays blocked for the rest of this frame.
        if (blocked && !operation->runsWhileBlocked())
        {
            ++it;
            continue;
        }
        const int status = operation->update(dt);
        if (status == OPERATION_FINISHED)
        {
            operation->processResult();
            it = queue.erase(it);
        }
        else if (status == OPERATION_FAILED)
            it = queue.erase(it);
        else
        {
            if (!operation->allowsNextOperations())
                blocked = true;
            ++it;
        }
    }
}
