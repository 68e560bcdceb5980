// The services tests' server, its control and log paths, and the pumps.
#include "servicestest.h"

#include "services/service.h"

#include <thread>

namespace servicestest
{
    // Builds the one-element array of answer objects that script() places after "answers". A body
    // of {"a":1} with status 200 gives [{"status": 200, "body": "{\"a\":1}"}].
    std::string answer(const std::string& body, int status)
    {
        std::string escaped;
        for (char c : body)
        {
            // Without the backslash, a quote in the body would end the JSON string early. Only
            // these two characters are escaped, so a body must hold no raw control characters such
            // as a newline.
            if (c == '"' || c == '\\')
                escaped.push_back('\\');
            escaped.push_back(c);
        }
        return R"([{"status": )" + std::to_string(status) + R"(, "body": ")" + escaped + R"("}])";
    }

    // Of several parameters with the same name the first wins; later ones can only be read through
    // params. A parameter that is present but empty gives "", which keeps it apart from a missing
    // one.
    std::string sLogged::value(const std::string& name) const
    {
        for (const auto& [key, text] : params)
            if (key == name)
                return text;
        return "<absent>";
    }

    std::vector<std::string> sLogged::names() const
    {
        std::vector<std::string> out;
        for (const auto& entry : params)
            out.push_back(entry.first);
        return out;
    }

    // The context must point to an sReply that is still alive when the reply comes, since the cast
    // can't check it. Each call overwrites type and body, and only the counter shows that there
    // was more than one.
    void recordReply(zbk::transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        auto& reply = *static_cast<sReply*>(context);
        ++reply.calls;
        reply.type = request->m_type;
        reply.body.assign(body->begin(), body->end());
    }

    // The condition is tested before the first update, so one that already holds returns true
    // without any update. The bound is looked at only between updates: an update that blocks can
    // run past it.
    bool pumpUntil(const std::function<void()>& update, const std::function<bool()>& done,
                   std::chrono::milliseconds bound)
    {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void cServicesTest::SetUpTestSuite()
    {
        s_server = std::make_unique<nettest::cTestServer>("servers/services_server.py");
    }

    void cServicesTest::TearDownTestSuite()
    {
        s_server.reset();
    }

    // The CA file has to be set before control(), because the clear order itself goes out over
    // https. A failed assertion returns from here at once, so no order is sent to a server that
    // isn't running.
    void cServicesTest::SetUp()
    {
        ASSERT_TRUE(s_server && s_server->ok()) << "the services server did not start";
        m_settings->setString("network", "ca_file", nettest::caFile());
        control(R"({"clear": true})");
    }

    std::string cServicesTest::httpsUrl(const std::string& path)
    {
        return "https://127.0.0.1:" + std::to_string(s_server->ports().https) + path;
    }

    std::string cServicesTest::closedUrl(const std::string& path)
    {
        return "https://127.0.0.1:" + std::to_string(s_server->ports().closed) + path;
    }

    std::string cServicesTest::badTlsUrl(const std::string& path)
    {
        return "https://127.0.0.1:" + std::to_string(s_server->ports().badTls) + path;
    }

    std::string cServicesTest::httpUrl(const std::string& path)
    {
        return s_server->url(path);
    }

    // Uses a transport of its own, so orders don't pass through the service under test. A failed
    // ASSERT only leaves this function: the failure is recorded, but the caller carries on.
    void sendControl(const std::string& controlUrl, const std::string& order)
    {
        std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
        nettest::sCompletion done;
        ASSERT_TRUE(transport->post(controlUrl.c_str(), 0, {}, order, nettest::keep(done), 0));
        ASSERT_TRUE(nettest::pumpUntil(*transport, [&done] { return done.calls > 0; }));
        ASSERT_TRUE(done.result.succeeded()) << done.result.errorText << " " << done.text();
    }

    void cServicesTest::control(const std::string& order)
    {
        sendControl(httpsUrl("/control"), order);
    }

    // Both texts are pasted in unescaped: the path must need no JSON escaping and the answers must
    // already be a valid array, such as answer() returns.
    void cServicesTest::script(const std::string& path, const std::string& answers)
    {
        control(R"({"path": ")" + path + R"(", "answers": )" + answers + "}");
    }

    std::vector<sLogged> cServicesTest::serverLog()
    {
        return fetchServerLog(httpsUrl("/log"));
    }

    std::vector<sLogged> fetchServerLog(const std::string& logUrl)
    {
        std::vector<sLogged> out;
        std::unique_ptr<Engine::iHttpTransport> transport(Engine::createHttpTransport());
        nettest::sCompletion done;
        // EXPECT is used because ASSERT can't return from a function with a result. After a
        // failure the code goes on to the parse check, which returns an empty list.
        EXPECT_TRUE(transport->download(logUrl.c_str(), 0, nettest::keep(done), 0));
        EXPECT_TRUE(nettest::pumpUntil(*transport, [&done] { return done.calls > 0; }));
        rapidjson::Document log;
        if (!Engine::parseJsonResponse(done.result, done.bytes, log) || !log.HasMember("requests"))
        {
            ADD_FAILURE() << "no log: " << done.text();
            return out;
        }
        for (const auto& request : log["requests"].GetArray())
        {
            sLogged entry;
            entry.method = nettest::stringOf(request, "method");
            entry.path = nettest::stringOf(request, "path");
            entry.sig = nettest::stringOf(request, "sig");
            for (const auto& param : request["params"].GetArray())
            {
                const std::string hex = nettest::stringOf(param, "hex");
                std::string bytes;
                // Two digits make one byte: "4a6b" gives 0x4a and 0x6b. Writing i + 1 < size()
                // copes with an empty text and skips an odd last digit.
                for (size_t i = 0; i + 1 < hex.size(); i += 2)
                    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
                entry.params.emplace_back(nettest::stringOf(param, "name"), bytes);
            }
            out.push_back(std::move(entry));
        }
        return out;
    }

    std::vector<std::string> cServicesTest::loggedSignatures()
    {
        std::vector<std::string> sigs;
        // Reads the "sig" parameter as it was sent, not entry.sig, which the tests compare with
        // "ok".
        for (const sLogged& entry : serverLog())
            if (entry.value("sig") != "<absent>")
                sigs.push_back(entry.value("sig"));
        // With an empty list, expectNoneIn() would pass without having checked anything.
        EXPECT_FALSE(sigs.empty());
        return sigs;
    }

    void cServicesTest::expectNoneIn(const std::string& trace, const std::vector<std::string>& secrets)
    {
        for (const std::string& secret : secrets)
        {
            // An empty text is found at position 0 of any trace, so this check tells a missing
            // secret from a leaked one.
            EXPECT_FALSE(secret.empty());
            EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in " << trace;
        }
    }

    bool cServicesTest::pumpService(zbk::iService& service, const std::function<bool()>& done,
                                    std::chrono::milliseconds bound)
    {
        // A frame time of zero lets transfers proceed without advancing countdowns; tests that
        // need time to pass update with their own seconds.
        return pumpUntil([&service] { service.update(0.0f); }, done, bound);
    }

    bool cServicesTest::pumpTransport(zbk::transports::iHttpTransport& transport, const std::function<bool()>& done,
                                      std::chrono::milliseconds bound)
    {
        return pumpUntil([&transport] { transport.update(); }, done, bound);
    }
}
