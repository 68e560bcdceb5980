// The thin socket layer: a plain IPv4 socket record with one wrapper per socket call, and IPv4
// addresses from dotted text, host names or numbers. No operating-system type appears here.
#pragma once

#include <cstdint>
#include <string>

namespace Engine
{
    // Socket error codes, mapped from the system's codes; 0 means no error.
    enum eSocketError : int32_t
    {
        kSockNoError = 0,
        kSockWouldBlock,
        kSockInterrupted,
        kSockInProgress,
        kSockConnReset,
        kSockConnAborted,
        kSockConnRefused,
        kSockNotConnected,
        kSockNetDown,
        kSockNetReset,
        kSockShutdown,
        kSockTimedOut,
        kSockNotSocket,
        kSockInvalidArgument,
        kSockOther
    };

    // Socket families, types and shutdown directions the layer knows.
    enum eSocketFamily : int32_t { kSockFamilyInet = 2 };
    enum eSocketType : int32_t { kSockStream = 1, kSockDatagram = 2 };
    enum eSocketShutdown : int32_t { kShutRead = 0, kShutWrite = 1, kShutBoth = 2 };

    // True for the codes that mean the connection is gone.
    bool isConnectionLost(int32_t error);

    // Base of the addresses: a pointer to the address bytes and their length.
    class cNetAddr
    {
    public:
        virtual ~cNetAddr() = default;
        // Sets the length back to the full address size before a call that writes an address.
        virtual void resetLength() = 0;

        void* m_data = nullptr;
        uint32_t m_length = 0;
    };

    // An IPv4 address with its port, both held in network byte order.
    class cNetAddrIn : public cNetAddr
    {
    public:
        // Port 0, address all bits set.
        cNetAddrIn();
        // Address and port as host-order numbers.
        cNetAddrIn(uint32_t address, uint16_t port);
        // "a.b.c.d:port"; throws the text "0 == EDefaultAddress for cNetAddrIn" when not acceptable.
        explicit cNetAddrIn(const std::string& dottedWithPort);
        // Dotted address and port; throws like the form above.
        cNetAddrIn(const std::string& dotted, uint16_t port);
        cNetAddrIn(const cNetAddrIn& other);
        cNetAddrIn& operator=(const cNetAddrIn& other);

        // Sets the length back to 16.
        void resetLength() override;

        // Dotted text; empty sets all bits. False for anything but digits and dots or a bad text.
        bool setDottedHost(const std::string& text);
        // Resolves a host name (ASCII only) and takes its first IPv4 address.
        bool setHostByName(const std::string& text);
        // A decimal port up to 65535, else a service name from the service database.
        bool setPort(const std::string& text, const char* protocol = nullptr);
        // Port as a host-order number.
        void setPort(uint16_t port);
        // Port in host order.
        uint16_t getPort() const;
        // Address as a host-order number.
        void setAddress(uint32_t address);
        // Address in host order.
        uint32_t getAddress() const;
        // The address as dotted text.
        std::string toDottedString() const;
        // "dotted:port".
        bool setDottedHostAndPort(const std::string& text);
        // "name:port", the name resolved.
        bool setHostAndPort(const std::string& text);

        // Non-empty, digits and dots only, and a valid address.
        static bool isDottedAddress(const std::string& text);
        // A dotted address, a ":" not last, and a decimal port up to 65535.
        static bool isDottedAddressWithPort(const std::string& text);

        // The address as laid out for the system: family, port, address, eight zero bytes.
        struct sInet
        {
            uint16_t family = kSockFamilyInet;
            uint16_t port = 0;
            uint32_t address = 0xffffffffu;
            uint8_t zero[8] = {};
        };
        sInet m_inet;
    };

    // A socket handle and the error of the last call on it; copied by value.
    class cSocket
    {
    public:
        static constexpr intptr_t kInvalid = -1;

        cSocket() = default;
        // Creates the socket at once.
        cSocket(int32_t family, int32_t type, int32_t protocol) { create(family, type, protocol); }

        // True while a handle is held.
        bool isValid() const { return m_handle != kInvalid; }

        // Creates a socket; sends on it never raise SIGPIPE.
        bool create(int32_t family, int32_t type, int32_t protocol);
        // Closes the handle; it is invalid afterwards in every case.
        bool close();
        // Connects; a non-blocking socket reports kSockInProgress.
        bool connect(const cNetAddrIn& address);
        // Binds to a local address.
        bool bind(const cNetAddrIn& address);
        // Listens with the given backlog.
        bool listen(int32_t backlog);
        // Accepts a connection, storing the peer's address.
        cSocket accept(cNetAddrIn& address);
        // Accepts a connection.
        cSocket accept();
        // Sends bytes; the count sent or -1.
        int32_t send(const void* bytes, int32_t count, int32_t flags = 0);
        // Sends every byte, sleeping 1 ms while the socket would block.
        bool sendAll(const void* bytes, int32_t count, int32_t flags = 0);
        // Receives bytes; the count received, 0 when the peer closed, -1 on failure.
        int32_t recv(void* buffer, int32_t count, int32_t flags = 0);
        // Receives exactly count bytes, sleeping 1 ms while the socket would block.
        bool recvAll(void* buffer, int32_t count, int32_t flags = 0);
        // Shuts one or both directions down.
        bool shutdown(int32_t how);
        // Switches non-blocking mode.
        bool setNonBlocking(bool flag);
        // Switches the small-packet delay off (TCP_NODELAY) or on.
        bool setNoDelay(bool flag);
        // Socket buffer sizes and address reuse.
        bool setReceiveBufferSize(int32_t value);
        bool setSendBufferSize(int32_t value);
        bool setReuseAddress(int32_t value);
        // The values above; 0 on failure.
        int32_t getReceiveBufferSize();
        int32_t getSendBufferSize();
        int32_t getReuseAddress();
        // The peer's and the local address.
        bool getPeerName(cNetAddrIn& address);
        bool getSockName(cNetAddrIn& address);
        // Readable now.
        bool isReadable();
        // Writable within the time-out (a failed connection counts as writable; the send tells).
        bool isWritable(int32_t microseconds = 0, int32_t seconds = 0);
        // An error or urgent condition within the time-out.
        bool hasException(int32_t microseconds = 0, int32_t seconds = 0);
        // 1 readable + 2 writable + 4 exception; 0 on failure or time-out.
        int32_t pollAll(int32_t microseconds = 0, int32_t seconds = 0);
        // Blocks until readable.
        bool waitReadable();
        // Waits up to the time given; the arguments receive the time spent.
        bool waitReadableTimed(int32_t& microseconds, int32_t& seconds);

        intptr_t m_handle = kInvalid;
        int32_t m_lastError = kSockNoError;
    };

    // Seconds and microseconds since 1970 from the clock service.
    void getTimeOfDay(int64_t& seconds, int32_t& microseconds);
}
