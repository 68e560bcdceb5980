// An emitter its owner keeps (not the exploding manager): taken off the manager's list of
// external emitters before it is deleted.
#pragma once

#include "effects/emitters/emitter.h"

#include <memory>

struct sOwnedEmitterDeleter
{
    void operator()(cEmitter* emitter) const
    {
        unregisterEmitter(emitter);
        delete emitter;
    }
};
using tOwnedEmitter = std::unique_ptr<cEmitter, sOwnedEmitterDeleter>;
