/*
 * Turns a resource name into a key that ignores ASCII case.
 */
#include "file/resourcekey.h"

#include "file/filenames.h"

namespace Engine
{
    std::string makeResourceKey(const std::string& name)
    {
        return lowerAscii(name);
    }
}
