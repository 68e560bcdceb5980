// IPv4 addresses: validation of dotted texts with and without a port, ports from numbers and
// service names, byte order, and the refusal of bad texts.
#include "platform/socket.h"

#include <gtest/gtest.h>

using namespace Engine;

// Checks how cNetAddrIn turns texts into an address and a port. Two static validators sort texts
// into dotted addresses with a port, without one, or neither. The constructors throw a const char*
// on a bad text, whereas the setters return false and leave the old value in place. An empty host
// is the special case: the constructor refuses it, but setDottedHost takes it as the default
// address.
TEST(NetAddrIn, ValidatesDottedAddressesWithPorts)
{
    struct sCase
    {
        const char* text;
        bool withPort;
        bool plain;
    } cases[] = {
        {"10.0.0.1:8080", true, false},
        {"10.0.0.1:", false, false},
        {"10.0.0.1:70000", false, false},
        {"10.0.0.1:65535", true, false},
        {":80", false, false},
        {"host:80", false, false},
        {"10.0.0.1", false, true},
        {"127.0.0.1", false, true},
        {"", false, false},
        {"1.2.3.4.5", false, false},
        {"10.0.0.x", false, false},
    };
    for (const sCase& c : cases)
    {
        EXPECT_EQ(cNetAddrIn::isDottedAddressWithPort(c.text), c.withPort) << c.text;
        EXPECT_EQ(cNetAddrIn::isDottedAddress(c.text), c.plain) << c.text;
    }
}

TEST(NetAddrIn, BuildsFromTextsAndRefusesBadOnes)
{
    cNetAddrIn address("10.1.2.3:8080");
    EXPECT_EQ(address.getPort(), 8080);
    EXPECT_EQ(address.getAddress(), 0x0a010203u);
    EXPECT_EQ(address.toDottedString(), "10.1.2.3");
    EXPECT_EQ(address.m_length, 16u);

    cNetAddrIn fresh;
    // A default address has all bits set, not zero.
    EXPECT_EQ(fresh.getAddress(), 0xffffffffu);
    EXPECT_EQ(fresh.getPort(), 0);

    for (const char* bad : {"10.0.0.1:", "localhost:80", "10.0.0.1:70000"})
        EXPECT_THROW(cNetAddrIn{std::string(bad)}, const char*) << bad;
    EXPECT_THROW(cNetAddrIn(std::string("example"), 80), const char*);
    // EXPECT_THROW checks only the type, so the message needs a catch of its own.
    try
    {
        cNetAddrIn(std::string(""), 80);
        ADD_FAILURE() << "an empty host was accepted";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "0 == EDefaultAddress for cNetAddrIn");
    }
}

TEST(NetAddrIn, SetsPortsFromNumbersOrServicesAndKeepsTheHostOnFailure)
{
    cNetAddrIn address(0x7f000001u, 1);
    EXPECT_TRUE(address.setPort(std::string("80")));
    EXPECT_EQ(address.getPort(), 80);
    EXPECT_FALSE(address.setPort(std::string("")));
    EXPECT_FALSE(address.setPort(std::string("99999")));
    // Still 80 from the first call: neither refused text changed it.
    EXPECT_EQ(address.getPort(), 80);
    if (address.setPort(std::string("http"), "tcp")) // the service database may be absent
    {
        EXPECT_EQ(address.getPort(), 80);
    }

    EXPECT_FALSE(address.setDottedHost("1.2.x.4"));
    EXPECT_EQ(address.getAddress(), 0x7f000001u);
    EXPECT_TRUE(address.setDottedHost(""));
    EXPECT_EQ(address.getAddress(), 0xffffffffu);
    EXPECT_FALSE(address.setHostByName("h\xc3\xa9te"));
    EXPECT_TRUE(address.setDottedHostAndPort("192.168.0.9:21"));
    EXPECT_EQ(address.toDottedString(), "192.168.0.9");
    EXPECT_EQ(address.getPort(), 21);
}
