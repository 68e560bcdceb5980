// The parameters of an online-services request: an ordered multimap from name to a text or
// binary value. Iteration order (by name, then insertion) is the order on the wire.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zbk::transports
{
    struct sRequestParam
    {
        static constexpr int kText = 0;
        static constexpr int kBinary = 1;

        sRequestParam() = default;
        // A text parameter.
        explicit sRequestParam(std::string text) : m_text(std::move(text)) {}
        // A binary parameter.
        explicit sRequestParam(std::vector<uint8_t> data) : m_kind(kBinary), m_data(std::move(data)) {}

        int m_kind = kText;
        std::string m_text;
        std::vector<uint8_t> m_data;
    };

    using RequestParams = std::multimap<std::string, sRequestParam>;

    // Appends a text parameter after any of the same name.
    inline void addTextParam(RequestParams& params, const std::string& name, const std::string& text)
    {
        params.emplace(name, sRequestParam(text));
    }
}
