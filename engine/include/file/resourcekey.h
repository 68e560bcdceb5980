// The key under which a shared resource is known: the file name with its ASCII letters
// lower-cased, nothing else changed (the key must not depend on the process locale).
#pragma once

#include <string>

namespace Engine
{
    std::string makeResourceKey(const std::string& name);
}
