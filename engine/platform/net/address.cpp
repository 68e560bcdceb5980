// IPv4 addresses from dotted text, host names, service names and numbers.
#include "platform/socket.h"

#include <arpa/inet.h>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>

namespace Engine
{
    namespace
    {
        // Thrown as a plain pointer to text, so a handler has to catch const char*; one for
        // std::exception does not see it.
        const char* const kAddressError = "0 == EDefaultAddress for cNetAddrIn";

        // True for an empty text as well, so callers that need content test for that first.
        bool onlyOf(const std::string& text, const char* allowed)
        {
            return text.find_first_not_of(allowed) == std::string::npos;
        }

        // A decimal number up to 65535 filling the whole text.
        bool parsePort(const std::string& text, uint16_t& port)
        {
            // Leading zeros count as digits: "00080" is 80, but "000080" is too long and refused.
            if (text.empty() || text.size() > 5 || !onlyOf(text, "0123456789"))
                return false;
            // At most five digits: the sum cannot overflow.
            unsigned int value = 0;
            for (const char digit : text)
                value = value * 10 + static_cast<unsigned int>(digit - '0');
            if (value > 65535)
                return false;
            port = static_cast<uint16_t>(value);
            return true;
        }

        bool dottedToNumber(const std::string& text, uint32_t& networkOrder)
        {
            if (text.empty() || !onlyOf(text, "0123456789."))
                return false;
            in_addr_t value = ::inet_addr(text.c_str());
            if (value == INADDR_NONE)
                return false;
            networkOrder = value;
            return true;
        }
    }

    cNetAddrIn::cNetAddrIn()
    {
        resetLength();
    }

    cNetAddrIn::cNetAddrIn(uint32_t address, uint16_t port) : cNetAddrIn()
    {
        setAddress(address);
        setPort(port);
    }

    cNetAddrIn::cNetAddrIn(const std::string& dottedWithPort) : cNetAddrIn()
    {
        // The stricter check comes first: it refuses an empty host and service names, both of
        // which setDottedHostAndPort would accept.
        if (!isDottedAddressWithPort(dottedWithPort) || !setDottedHostAndPort(dottedWithPort))
            throw kAddressError;
    }

    cNetAddrIn::cNetAddrIn(const std::string& dotted, uint16_t port) : cNetAddrIn()
    {
        if (!dottedToNumber(dotted, m_inet.address))
            throw kAddressError;
        setPort(port);
    }

    // The base is built afresh rather than copied, because its m_data would otherwise point into
    // the other object and dangle once that is gone.
    cNetAddrIn::cNetAddrIn(const cNetAddrIn& other) : cNetAddr(), m_inet(other.m_inet)
    {
        resetLength();
    }

    cNetAddrIn& cNetAddrIn::operator=(const cNetAddrIn& other)
    {
        m_inet = other.m_inet;
        resetLength();
        return *this;
    }

    // Aims the base's pointer and length at this object's own address. Every constructor and the
    // assignment come through here.
    void cNetAddrIn::resetLength()
    {
        m_data = &m_inet;
        m_length = sizeof(m_inet);
    }

    bool cNetAddrIn::setDottedHost(const std::string& text)
    {
        if (text.empty())
        {
            m_inet.address = 0xffffffffu;
            return true;
        }
        return dottedToNumber(text, m_inet.address);
    }

    // May wait on the network for the name lookup. Names with bytes above 127 are refused before
    // it.
    bool cNetAddrIn::setHostByName(const std::string& text)
    {
        for (unsigned char c : text)
            if (c > 127)
                return false;
        addrinfo hints{};
        hints.ai_family = AF_INET;
        // Naming one socket type keeps the resolver from listing the same address once per type;
        // only the first result is used.
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found)
            return false;
        const auto* inet = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
        // Already in network order, as m_inet keeps it. Copied out before the list is freed.
        m_inet.address = inet->sin_addr.s_addr;
        ::freeaddrinfo(found);
        return true;
    }

    bool cNetAddrIn::setPort(const std::string& text, const char* protocol)
    {
        if (text.empty())
            return false;
        uint16_t port = 0;
        // Text made up of digits is never looked up as a service: "70000" fails here.
        if (onlyOf(text, "0123456789"))
        {
            if (!parsePort(text, port))
                return false;
            setPort(port);
            return true;
        }
        servent result{};
        servent* entry = nullptr;
        char buffer[1024];
        if (::getservbyname_r(text.c_str(), protocol, &result, buffer, sizeof(buffer), &entry) != 0 || !entry)
            return false;
        // The services database gives the port in network order, so it is stored directly; setPort
        // would swap it a second time.
        m_inet.port = static_cast<uint16_t>(entry->s_port);
        return true;
    }

    // The numeric setters and getters use host order and m_inet network order: on a little-endian
    // machine port 80, 0x0050, is held as 0x5000.
    void cNetAddrIn::setPort(uint16_t port) { m_inet.port = htons(port); }
    uint16_t cNetAddrIn::getPort() const { return ntohs(m_inet.port); }
    void cNetAddrIn::setAddress(uint32_t address) { m_inet.address = htonl(address); }
    uint32_t cNetAddrIn::getAddress() const { return ntohl(m_inet.address); }

    std::string cNetAddrIn::toDottedString() const
    {
        in_addr address{};
        address.s_addr = m_inet.address;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &address, text, sizeof(text));
        return text;
    }

    // The port is set first, so a false return caused by the host leaves the new port in place.
    // ":80" is accepted and gets the empty host's address.
    bool cNetAddrIn::setDottedHostAndPort(const std::string& text)
    {
        size_t colon = text.find(':');
        if (colon == std::string::npos || colon + 1 == text.size())
            return false;
        return setPort(text.substr(colon + 1)) && setDottedHost(text.substr(0, colon));
    }

    bool cNetAddrIn::setHostAndPort(const std::string& text)
    {
        size_t colon = text.find(':');
        if (colon == std::string::npos || colon + 1 == text.size())
            return false;
        return setPort(text.substr(colon + 1)) && setHostByName(text.substr(0, colon));
    }

    bool cNetAddrIn::isDottedAddress(const std::string& text)
    {
        uint32_t ignored = 0;
        return dottedToNumber(text, ignored);
    }

    bool cNetAddrIn::isDottedAddressWithPort(const std::string& text)
    {
        if (text.empty() || !onlyOf(text, "0123456789.:"))
            return false;
        size_t colon = text.find(':');
        uint16_t port = 0;
        // Only numeric ports pass, and a second colon fails too, as it lands in the port's text.
        if (colon == std::string::npos || colon + 1 == text.size() || !parsePort(text.substr(colon + 1), port))
            return false;
        return isDottedAddress(text.substr(0, colon));
    }
}
