// The services base: the services document's download, acceptance and retry, the client
// registry, URL escaping and the https-only senders.
#include "fakeclient.h"
#include "servicestest.h"

#include "services/servicemanager.h"
#include "xml/xml.h"

using namespace servicestest;
using zbk::cServiceManager;
using zbk::transports::addTextParam;
using zbk::transports::RequestParams;
using zbk::transports::sRequestParam;

namespace
{
    class ServicesDocument : public cServicesTest
    {
    protected:
        void read(const std::string& text)
        {
            Engine::cXML document(text.data(), text.size());
            m_service.readServicesDocument(document);
        }

        // Hands a body to the document's reply callback as the transport would.
        void accept(const std::string& text)
        {
            zbk::transports::sHttpRequest request(0, &cServiceManager::acceptServicesDocument, &m_service);
            request.m_body.assign(text.begin(), text.end());
            cServiceManager::acceptServicesDocument(&request, &request.m_body, &m_service);
        }

    public:
        void countNotice(zbk::iService* const& service)
        {
            EXPECT_EQ(service, &m_service);
            ++m_notices;
        }

    protected:
        // Before the service, so they outlive the clients it deletes.
        sClientCounts m_counts[2];
        cServiceManager m_service;
        int m_notices = 0;
    };
}

TEST_F(ServicesDocument, DownloadConfiguresClientsAndTellsListeners)
{
    sClientCounts& counts = m_counts[0];
    m_service.registerClient("fake", new cFakeClient(counts));
    m_service.getListeners().add(zbq::delegates::newDelegate(this, &ServicesDocument::countNotice));
    m_service.downloadServices(documentUrl());
    ASSERT_TRUE(pumpService(m_service, [&] { return m_notices > 0; }));
    EXPECT_EQ(counts.configured, 1);
    EXPECT_EQ(counts.lastValue, L"https://127.0.0.1:" + std::to_wstring(std::stoi(documentUrl().substr(18))) + L"/login");
    EXPECT_EQ(zbk::getServiceValue(m_service.getValues(), "applicationSlug"), L"/quillmarch");
    EXPECT_TRUE(zbk::hasServiceValue(m_service.getValues(), "sessionKeyLifeTime"));
    EXPECT_FALSE(zbk::hasServiceValue(m_service.getValues(), "absent"));
    EXPECT_EQ(zbk::getServiceValue(m_service.getValues(), "absent"), L"");

    const std::vector<sLogged> log = serverLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].path, "/services.xml");
    // The document is asked for plainly: no parameters, no signature.
    EXPECT_TRUE(log[0].params.empty());

    // Frames step the configured client.
    m_service.update(0.1f);
    EXPECT_GT(counts.updates, 0);
}

TEST_F(ServicesDocument, SecondDocumentOverwritesNamedValuesAndConfiguresOnlyNewClients)
{
    sClientCounts& early = m_counts[0];
    sClientCounts& late = m_counts[1];
    m_service.getListeners().add(zbq::delegates::newDelegate(this, &ServicesDocument::countNotice));
    m_service.registerClient("early", new cFakeClient(early));
    read("<Services><loginService>https://a/</loginService><applicationSlug>s1</applicationSlug></Services>");
    EXPECT_EQ(early.configured, 1);

    // A client registered after a document waits, unstepped, for the next one.
    m_service.registerClient("late", new cFakeClient(late));
    m_service.update(0.1f);
    EXPECT_EQ(late.updates, 0);
    read("<Services><loginService>https://b/</loginService></Services>");
    EXPECT_EQ(early.configured, 1);
    EXPECT_EQ(late.configured, 1);
    EXPECT_EQ(late.lastValue, L"https://b/");
    EXPECT_EQ(zbk::getServiceValue(m_service.getValues(), "applicationSlug"), L"s1");
    // An empty document changes no value and still tells the listeners.
    read("<Services/>");
    EXPECT_EQ(m_notices, 3);
}

TEST_F(ServicesDocument, AcceptanceAndRetry)
{
    // "Services" anywhere in the text is enough, even inside a value.
    accept("<doc><note>Services</note><applicationSlug>x</applicationSlug></doc>");
    EXPECT_EQ(zbk::getServiceValue(m_service.getValues(), "applicationSlug"), L"x");

    // Without it, nothing changes and no retry is armed.
    accept("<doc><applicationSlug>y</applicationSlug></doc>");
    accept(std::string("<doc>\0Services", 14));
    EXPECT_EQ(zbk::getServiceValue(m_service.getValues(), "applicationSlug"), L"x");
    EXPECT_EQ(m_service.getRetryTimer(), 0.0f);

    // A damaged document cannot hurt: it reads as what it has.
    accept("<Services><applicationSlug>z</appl");
    EXPECT_EQ(m_service.getRetryTimer(), 0.0f);

    // An empty answer arms the 6-second retry, which fires in the frame that reaches 0.
    m_service.downloadServices(documentUrl());
    accept("");
    EXPECT_FLOAT_EQ(m_service.getRetryTimer(), 6.0f);
    serverLog();
    control(R"({"clear": true})");
    m_service.update(5.0f);
    m_service.update(0.5f);
    EXPECT_GT(m_service.getRetryTimer(), 0.0f);
    m_service.update(0.5f);
    EXPECT_EQ(m_service.getRetryTimer(), 0.0f);
    ASSERT_TRUE(pumpService(m_service, [this] { return serverLog().size() >= 2; }, std::chrono::seconds(10)));
    // (the first download, still running when the empty answer was handed in, and the retry)

    // An empty URL only cancels a pending retry.
    accept("");
    m_service.downloadServices("");
    EXPECT_EQ(m_service.getRetryTimer(), 0.0f);
}

TEST_F(ServicesDocument, OfflineRetriesAndPlainHttpIsNeverAsked)
{
    m_settings->setInt("network", "force_online", 0);
    m_service.downloadServices(documentUrl());
    EXPECT_FLOAT_EQ(m_service.getRetryTimer(), 6.0f);
    m_service.update(6.0f);
    EXPECT_FLOAT_EQ(m_service.getRetryTimer(), 6.0f);

    m_settings->setInt("network", "force_online", 1);
    m_service.downloadServices(httpUrl("/services.xml"));
    EXPECT_EQ(m_service.getRetryTimer(), 0.0f);
    sReply reply;
    EXPECT_FALSE(m_service.get(httpUrl("/plain"), 1, recordReply, &reply));
    EXPECT_FALSE(m_service.post(httpUrl("/plain"), 1, recordReply, &reply, {}));
    for (int i = 0; i < 20; ++i)
        m_service.update(0.1f);
    EXPECT_TRUE(serverLog().empty());
}

TEST_F(ServicesDocument, RegistryReplacesAndRemovesClients)
{
    sClientCounts first;
    sClientCounts second;
    auto* firstClient = new cFakeClient(first);
    m_service.registerClient("a", firstClient);
    EXPECT_EQ(firstClient->getService(), &m_service);
    m_service.registerClient("a", nullptr);
    EXPECT_EQ(m_service.getClient("a"), firstClient);
    EXPECT_EQ(m_service.getConfiguredClient("a"), nullptr);

    m_service.registerClient("a", new cFakeClient(second));
    EXPECT_EQ(first.resets, 1);
    EXPECT_EQ(first.deleted, 1);
    m_service.unregisterClient("a");
    m_service.unregisterClient("a");
    EXPECT_EQ(second.resets, 1);
    EXPECT_EQ(second.deleted, 1);
    EXPECT_EQ(m_service.getClient("a"), nullptr);
}

TEST_F(ServicesDocument, EscapesOnlyValuesThatBeginAsUrls)
{
    RequestParams params;
    addTextParam(params, "a", "https://x.org/a b");
    addTextParam(params, "b", "http://x");
    addTextParam(params, "c", "see http://x");
    addTextParam(params, "d", "HTTPS://x");
    params.emplace("e", sRequestParam(std::vector<uint8_t>{'h', 't', 't', 'p', ':', '/', '/'}));
    m_service.escapeUrlParams(params);
    EXPECT_EQ(params.find("a")->second.m_text, "https%3A%2F%2Fx.org%2Fa%20b");
    EXPECT_EQ(params.find("b")->second.m_text, "http%3A%2F%2Fx");
    EXPECT_EQ(params.find("c")->second.m_text, "see http://x");
    EXPECT_EQ(params.find("d")->second.m_text, "HTTPS://x");
    EXPECT_EQ(params.find("e")->second.m_data.size(), 7u);
}
