// Signing a request's parameters with the shared key.
#include "services/transports/sha1signer.h"

#include "services/transports/base64.h"
#include "services/transports/hmacsha1.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zbk::transports
{
    cSha1Signer::~cSha1Signer()
    {
        std::fill(m_key.begin(), m_key.end(), '\0');
    }

    std::string cSha1Signer::signRequest(const RequestParams& params) const
    {
        // The parameters are copied out because the multimap keeps equal names in insertion order.
        // Sorting by value as well makes the signature independent of that order: b=2 added before
        // b=1 still signs as "b=1b=2".
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& [name, param] : params)
            if (param.m_kind == sRequestParam::kText)
                pairs.emplace_back(name, param.m_text);
        // std::string compares as unsigned bytes, names first, then values.
        std::sort(pairs.begin(), pairs.end());

        std::string message;
        for (const auto& [name, value] : pairs)
            message.append(name).append("=").append(value);
        // Parameters a=1 and b=2 with the key K give the message "a=1b=2K". The key is appended
        // after sorting, so it comes last whatever the names are.
        message += m_key;

        crypto::cHmacSha1 hmac;
        uint8_t digest[crypto::cSha1::kDigestSize];
        hmac.compute(reinterpret_cast<const uint8_t*>(message.data()), message.size(),
                     reinterpret_cast<const uint8_t*>(m_key.data()), m_key.size(), digest);
        return base64UrlEncode(digest);
    }
}
