// The request signer: "sig" = URL-safe Base64 of HMAC-SHA1 over the sorted text parameters and
// the key, keyed with the key itself.
#pragma once

#include "services/transports/requestparams.h"

#include <string>

namespace zbk::transports
{
    class cSha1Signer
    {
    public:
        cSha1Signer() = default;
        explicit cSha1Signer(std::string key) : m_key(std::move(key)) {}
        virtual void setKey(const std::string& key) { m_key = key; }
        virtual const std::string& getKey() const { return m_key; }
        virtual ~cSha1Signer();

        // The signature of the text parameters (binary ones are not covered): pairs sorted by
        // name, then value, written as name=value one after the other, then the key; 28
        // characters ending in "=".
        std::string signRequest(const RequestParams& params) const;

    private:
        std::string m_key;
    };
}
