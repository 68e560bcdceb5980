// The request signer: what it covers, in which order, and its fixed shape.
#include "services/transports/sha1signer.h"

#include <gtest/gtest.h>

using zbk::transports::addTextParam;
using zbk::transports::cSha1Signer;
using zbk::transports::RequestParams;
using zbk::transports::sRequestParam;

TEST(Sha1Signer, SignsSortedPairsThenTheKey)
{
    cSha1Signer signer("secret");
    RequestParams params;
    addTextParam(params, "b", "2");
    addTextParam(params, "a", "1");
    // Added after "1" on purpose: equal names keep their insertion order in the container, so only
    // sorting by value inside the signer puts "a=0" first.
    addTextParam(params, "a", "0");
    // The message is "a=0a=1b=2secret": equal names ordered by value.
    EXPECT_EQ(signer.signRequest(params), "ootnvo5wLjLtYqMiVVxPKZNeHrk=");

    RequestParams reordered;
    addTextParam(reordered, "a", "0");
    addTextParam(reordered, "a", "1");
    addTextParam(reordered, "b", "2");
    EXPECT_EQ(signer.signRequest(reordered), signer.signRequest(params));

    // Binary parameters are not covered; every text name and value is.
    params.emplace("blob", sRequestParam(std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(signer.signRequest(params), "ootnvo5wLjLtYqMiVVxPKZNeHrk=");
    // Changing a copy leaves the baseline intact for the renamed comparison below.
    RequestParams changed = reordered;
    changed.find("b")->second.m_text = "3";
    EXPECT_NE(signer.signRequest(changed), signer.signRequest(reordered));
    RequestParams renamed;
    addTextParam(renamed, "a", "0");
    addTextParam(renamed, "a", "1");
    // Only the name differs from the baseline, so a signer that covered values alone would fail
    // here.
    addTextParam(renamed, "c", "2");
    EXPECT_NE(signer.signRequest(renamed), signer.signRequest(reordered));
}

TEST(Sha1Signer, KeyAloneEmptyKeyAndLongParameters)
{
    cSha1Signer signer("secret");
    EXPECT_EQ(signer.signRequest({}), "CeAGns_GaXCq7awx2F8m2JKB5Sk=");
    // With neither parameters nor a key given, the result is still a full-length signature, not an
    // empty string.
    EXPECT_EQ(cSha1Signer().signRequest({}), "-9sdGxiqbAgyS31ktx-3Y3BpDh0=");

    RequestParams big;
    addTextParam(big, "big", std::string(10240, 'x'));
    const std::string signature = signer.signRequest(big);
    EXPECT_EQ(signature, "q_jCnj04YN0KBMHtgMB4ePBcMno=");
    // A SHA-1 digest has 20 bytes whatever the input length; Base64 turns them into seven groups
    // of four characters, the last ending in one "=".
    EXPECT_EQ(signature.size(), 28u);
    // The URL-safe alphabet puts "-" and "_" in place of these two.
    EXPECT_EQ(signature.find_first_of("+/"), std::string::npos);

    signer.setKey("other");
    EXPECT_EQ(signer.getKey(), "other");
    // The new key must take effect on the next call, without rebuilding the signer.
    EXPECT_NE(signer.signRequest(big), signature);
}
