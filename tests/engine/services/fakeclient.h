// A service client that counts what the registry does to it, for the services tests.
#pragma once

#include "services/serviceclient.h"

#include <string>

namespace servicestest
{
    // Kept outside the client so that a test can still read the counts, deleted among them, once
    // the client is gone.
    struct sClientCounts
    {
        int configured = 0;
        int resets = 0;
        int updates = 0;
        int deleted = 0;
        std::wstring lastValue;
    };

    class cFakeClient : public zbk::iServiceClient
    {
    public:
        explicit cFakeClient(sClientCounts& counts) : m_counts(counts) {}
        ~cFakeClient() override { ++m_counts.deleted; }

        // Makes the client ready whatever the values hold; only reset() takes that back, until the
        // next configure().
        void configure(const zbk::ServiceValues& values) override
        {
            ++m_counts.configured;
            m_counts.lastValue = zbk::getServiceValue(values, "loginService");
            m_ready = true;
        }
        void reset() override
        {
            ++m_counts.resets;
            m_ready = false;
        }
        void update(float) override { ++m_counts.updates; }
        bool isReady() const override { return m_ready; }

    private:
        // Held by reference and written even in the destructor, so the counts must outlive the
        // client.
        sClientCounts& m_counts;
        bool m_ready = false;
    };
}
