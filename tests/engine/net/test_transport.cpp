// The HTTP transport's requests as the loopback server sees them: the address with its query,
// header lines, methods and bodies, multipart forms, and large bodies both ways.
#include "nettest.h"

#include "debug.h"
#include "net/query.h"

#include <algorithm>
#include <optional>

using namespace Engine;
using nettest::sCompletion;

namespace
{
    class HttpRequestTest : public nettest::cTransportTest
    {
    };

    // That is 196731 bytes. The odd 123 makes the last read shorter than the buffer, so the end of
    // the body is covered too.
    const size_t kLargeUpload = 3 * 64 * 1024 + 123; // three times libcurl's upload buffer
    // Must match the server's length, since the download test compares with pattern() of this
    // size.
    const size_t kLargeDownload = 1024 * 1024 + 17;  // the server's /large
}

TEST_F(HttpRequestTest, GetAddsTheQuestionMarkOnlyWithAQuery)
{
    struct sCase
    {
        // No value becomes a null pointer and an empty text stays a pointer to one; neither may
        // leave a question mark behind.
        std::optional<std::string> query;
        std::string target;
    };
    const std::vector<sCase> cases = {
        {std::nullopt, "/echo"},
        {"", "/echo"},
        {"a=1", "/echo?a=1"},
        {buildQuery({{"q", "a b&c=d"}, {"u", "\xC3\xA9"}}), "/echo?q=a%20b%26c%3Dd&u=%C3%A9"},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.target);
        sCompletion done;
        // The address is a temporary that is gone after this statement, while the transfer runs in
        // later updates; the request cannot lean on the caller's pointer.
        ASSERT_TRUE(m_transport->get(url("/echo").c_str(), 7, {}, c.query ? c.query->c_str() : nullptr, nettest::keep(done), 42));
        EXPECT_EQ(done.calls, 0) << "completions come only from update";
        ASSERT_TRUE(pumpFor(done));
        EXPECT_EQ(done.tag, 7);
        EXPECT_EQ(done.userData, 42);
        EXPECT_TRUE(done.result.succeeded()) << done.result.errorText;
        const auto echo = nettest::echoOf(done);
        EXPECT_EQ(nettest::stringOf(echo, "method"), "GET");
        EXPECT_EQ(nettest::stringOf(echo, "target"), c.target);
    }
}

TEST_F(HttpRequestTest, HeadersGoOutAsNameColonValueInOrder)
{
    sCompletion done;
    const HttpHeaders headers = {{"Accept", "text/plain"}, {"X-Quill", "a b"}};
    ASSERT_TRUE(m_transport->get(url("/echo").c_str(), 1, headers, "", nettest::keep(done), 0));
    ASSERT_TRUE(pumpFor(done));
    // The temporary document lives until the end of this statement, and stringsOf copies the texts
    // out of it.
    const auto lines = nettest::stringsOf(nettest::echoOf(done), "headers");
    // The server gives the lines back as they came, so the missing space after the colon is part
    // of the check.
    const auto accept = std::find(lines.begin(), lines.end(), "Accept:text/plain");
    const auto quill = std::find(lines.begin(), lines.end(), "X-Quill:a b");
    ASSERT_NE(accept, lines.end());
    ASSERT_NE(quill, lines.end());
    // Both iterators are into the same list, so the smaller one was sent first.
    EXPECT_LT(accept, quill);
}

TEST_F(HttpRequestTest, HeaderThatCouldAddALineIsRefused)
{
    // Three values try a line break or a zero byte, and three names hold a space, a colon or
    // nothing. A line break would let the value start a header of its own.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"X-A", "1\r\nX-Injected: 2"}, {"X-A", "1\nX-Injected: 2"}, {"X-A", std::string("1\0x", 3)},
        {"X A", "1"},                   {"X-A:", "1"},               {"", "1"},
    };
    int calls = 0;
    const HttpCallback count = [&calls](int32_t, std::vector<uint8_t>&, intptr_t, const sHttpResult&) { ++calls; };
    for (const auto& header : refused)
    {
        SCOPED_TRACE(header.first);
        // Clearing first makes sure that the message found below comes from this case.
        getErrorString().clear();
        EXPECT_FALSE(m_transport->post(url("/echo").c_str(), 1, {header}, "body", count, 0));
        EXPECT_FALSE(m_transport->get(url("/echo").c_str(), 1, {header}, "", count, 0));
        EXPECT_FALSE(getErrorString().empty());
    }
    // A refused request must not have been queued: the count would rise if this update delivered a
    // completion for it.
    m_transport->update();
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpRequestTest, PostAndPutSendTheirMethodAndBody)
{
    struct sCase
    {
        bool put;
        std::string body;
    };
    for (const sCase& c : std::vector<sCase>{{false, ""}, {false, "hello"}, {true, ""}, {true, "hello"}})
    {
        SCOPED_TRACE(std::string(c.put ? "PUT " : "POST ") + c.body);
        sCompletion done;
        const HttpHeaders headers = {{"Content-Type", "text/plain"}};
        const std::string address = url("/echo");
        ASSERT_TRUE(c.put ? m_transport->send(address.c_str(), 3, headers, c.body, nettest::keep(done), 0)
                          : m_transport->post(address.c_str(), 3, headers, c.body, nettest::keep(done), 0));
        ASSERT_TRUE(pumpFor(done));
        const auto echo = nettest::echoOf(done);
        EXPECT_EQ(nettest::stringOf(echo, "method"), c.put ? "PUT" : "POST");
        EXPECT_EQ(nettest::stringOf(echo, "body"), c.body);
        const auto lines = nettest::stringsOf(echo, "headers");
        // This line is not among the given headers, and it has a space after the colon. It is
        // expected for an empty body too, as a length of 0.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Length: " + std::to_string(c.body.size())), lines.end());
    }
}

TEST_F(HttpRequestTest, LargeUploadsArriveWholeAndInOrder)
{
    const std::string body = nettest::pattern(kLargeUpload);
    for (const bool put : {false, true})
    {
        SCOPED_TRACE(put ? "PUT" : "POST");
        sCompletion done;
        const std::string address = url("/echo-body");
        ASSERT_TRUE(put ? m_transport->send(address.c_str(), 1, {}, body, nettest::keep(done), 0)
                        : m_transport->post(address.c_str(), 1, {}, body, nettest::keep(done), 0));
        ASSERT_TRUE(pumpFor(done));
        EXPECT_TRUE(done.result.succeeded()) << done.result.errorText;
        // Compared as a truth value, so a failure prints two sizes and not the whole body twice.
        EXPECT_TRUE(done.text() == body) << "got " << done.bytes.size() << " bytes of " << body.size();
    }
}

TEST_F(HttpRequestTest, LargeDownloadArrivesWholeAndInOrder)
{
    sCompletion done;
    ASSERT_TRUE(m_transport->download(url("/large").c_str(), 5, nettest::keep(done), 9));
    ASSERT_TRUE(pumpFor(done));
    EXPECT_TRUE(done.result.succeeded()) << done.result.errorText;
    EXPECT_EQ(done.tag, 5);
    EXPECT_EQ(done.userData, 9);
    EXPECT_TRUE(done.text() == nettest::pattern(kLargeDownload)) << "got " << done.bytes.size() << " bytes";
}

TEST_F(HttpRequestTest, MultipartFormSendsThePairsBeforeTheFirstNull)
{
    const std::string address = url("/multipart");
    sCompletion cut, whole;
    // The null stands where the value of b belongs, so b is dropped and the pairs before it are
    // sent. In the next call it stands where a name belongs and ends the list after whole pairs.
    ASSERT_TRUE(m_transport->postForm(address.c_str(), 1, nettest::keep(cut), 0, "a", "1", "b", nullptr));
    ASSERT_TRUE(m_transport->postForm(address.c_str(), 2, nettest::keep(whole), 0, "a", "1", "c", "x y", nullptr));
    // Both transfers run at the same time and may finish in either order, so the wait covers the
    // two together.
    ASSERT_TRUE(nettest::pumpUntil(*m_transport, [&] { return cut.calls && whole.calls; }));

    // Each field comes back as [name, value], in the order sent.
    const auto fieldsOf = [](sCompletion& completion)
    {
        rapidjson::Document answer;
        std::vector<std::string> out;
        if (!parseJsonResponse(completion.result, completion.bytes, answer) || !answer.HasMember("fields"))
            return out;
        for (const auto& field : answer["fields"].GetArray())
        {
            // Size and types are checked before the access, and a wrong shape shows up as a marker
            // in the list.
            const bool pair = field.IsArray() && field.Size() == 2 && field[0].IsString() && field[1].IsString();
            out.push_back(pair ? std::string(field[0].GetString()) + "=" + field[1].GetString() : "<not a pair>");
        }
        return out;
    };
    EXPECT_EQ(fieldsOf(cut), (std::vector<std::string>{"a=1"}));
    EXPECT_EQ(fieldsOf(whole), (std::vector<std::string>{"a=1", "c=x y"}));
}
