// Query texts for HTTP requests: every name and value percent-encoded, so no value can add a
// parameter or cut the address.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Engine
{
    // The bytes of the text with everything but letters, digits and "-._~" written as %XX.
    std::string percentEncode(const std::string& text);

    // "name=value" pairs joined by "&", names and values percent-encoded; empty for no pairs.
    std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);
}
