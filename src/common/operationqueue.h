// One frame of a queue of operations held as shared owners in the order they were added.
#pragma once

#include <list>
#include <memory>

class iOperation;

using OperationQueue = std::list<std::shared_ptr<iOperation>>;

// Polls the queue's operations in order with the frame time. A running operation that does not
// allow next operations blocks every later one that does not run while blocked (a skipped one
// that does not allow next operations keeps the block). A finished operation runs its processor
// once and leaves the queue; a failed one leaves it without.
void runOperationQueue(OperationQueue& queue, float dt);
