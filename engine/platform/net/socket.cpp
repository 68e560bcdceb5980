// The socket wrappers on POSIX sockets: one system call each, errors mapped to our own codes,
// readiness through poll, sends without SIGPIPE.
#include "platform/socket.h"

#include "clock.h"
#include "platform/platform.h"

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Engine
{
    namespace
    {
        // Several system codes share one of ours, and a code with no case here becomes kSockOther.
        // Callers pass errno straight after the failed call, because a later library call may
        // overwrite it.
        int32_t mapError(int error)
        {
            switch (error)
            {
            case 0: return kSockNoError;
            // Where both names have the same value, as on Linux, a second case label for it would
            // not compile; hence the preprocessor check.
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
                return kSockWouldBlock;
            case EINTR: return kSockInterrupted;
            case EINPROGRESS:
            case EALREADY: return kSockInProgress;
            case ECONNRESET: return kSockConnReset;
            case ECONNABORTED: return kSockConnAborted;
            case ECONNREFUSED: return kSockConnRefused;
            case ENOTCONN: return kSockNotConnected;
            case ENETDOWN:
            case ENETUNREACH:
            case EHOSTUNREACH: return kSockNetDown;
            case ENETRESET: return kSockNetReset;
            case EPIPE:
            case ESHUTDOWN: return kSockShutdown;
            case ETIMEDOUT: return kSockTimedOut;
            case EBADF:
            case ENOTSOCK: return kSockNotSocket;
            case EINVAL:
            case EFAULT: return kSockInvalidArgument;
            default: return kSockOther;
            }
        }

        // Port and address are copied without a byte swap. sockaddr_in holds both in network byte
        // order, so m_inet has to hold them that way too.
        sockaddr_in toSystem(const cNetAddrIn& address)
        {
            sockaddr_in result{};
            result.sin_family = AF_INET;
            result.sin_port = address.m_inet.port;
            result.sin_addr.s_addr = address.m_inet.address;
            return result;
        }

        // The reverse of toSystem, also without a byte swap. The family is set to our own code,
        // not copied from the system's.
        void fromSystem(const sockaddr_in& system, cNetAddrIn& address)
        {
            address.m_inet.family = kSockFamilyInet;
            address.m_inet.port = system.sin_port;
            address.m_inet.address = system.sin_addr.s_addr;
        }

        int fd(const cSocket& socket) { return static_cast<int>(socket.m_handle); }

        // poll on one descriptor; the events seen, 0 on time-out, -1 on failure.
        int pollOne(cSocket& socket, short events, int timeoutMs)
        {
            pollfd entry{fd(socket), events, 0};
            int result = ::poll(&entry, 1, timeoutMs);
            // A time-out counts as no error here, so only the result of 0 tells it from an event.
            socket.m_lastError = result < 0 ? mapError(errno) : kSockNoError;
            if (result <= 0)
                return result;
            // poll also reports POLLERR, POLLHUP and POLLNVAL when nobody asked for them, so
            // callers mask the bits they care about.
            return entry.revents;
        }

        // Microseconds round up, so a short wait does not turn into a plain check: 1 microsecond
        // gives 1 ms, and 1 s with 500 microseconds gives 1001 ms. Negative totals become 0, since
        // poll would take a negative time-out as waiting without end. Large ones stop at the
        // greatest int.
        int toMs(int32_t microseconds, int32_t seconds)
        {
            int64_t ms = int64_t(seconds) * 1000 + (int64_t(microseconds) + 999) / 1000;
            return ms < 0 ? 0 : static_cast<int>(ms > 0x7fffffff ? 0x7fffffff : ms);
        }

        bool setIntOption(cSocket& socket, int level, int name, int value)
        {
            bool ok = ::setsockopt(fd(socket), level, name, &value, sizeof(value)) == 0;
            socket.m_lastError = ok ? kSockNoError : mapError(errno);
            return ok;
        }

        // A failure returns 0, which can also be a real value (an option that is off); m_lastError
        // tells the two apart.
        int32_t getIntOption(cSocket& socket, int level, int name)
        {
            int value = 0;
            socklen_t size = sizeof(value);
            bool ok = ::getsockopt(fd(socket), level, name, &value, &size) == 0;
            socket.m_lastError = ok ? kSockNoError : mapError(errno);
            return ok ? value : 0;
        }
    }

    // Takes our codes, not errno values. A send to a closed connection counts, since EPIPE maps to
    // kSockShutdown; time-outs, refused connections and sockets not yet connected do not.
    bool isConnectionLost(int32_t error)
    {
        return error == kSockNetDown || error == kSockNetReset || error == kSockConnAborted || error == kSockConnReset ||
               error == kSockShutdown;
    }

    // Only kSockFamilyInet is translated, other families go to the system as given, and any type
    // but kSockDatagram makes a stream socket. m_handle is overwritten, so close a socket that is
    // still open first.
    bool cSocket::create(int32_t family, int32_t type, int32_t protocol)
    {
        int systemType = type == kSockDatagram ? SOCK_DGRAM : SOCK_STREAM;
        // SOCK_CLOEXEC keeps programs started through exec from inheriting the descriptor; setting
        // it in the same call leaves no gap for another thread's fork.
        int handle = ::socket(family == kSockFamilyInet ? AF_INET : family, systemType | SOCK_CLOEXEC, protocol);
        m_lastError = handle < 0 ? mapError(errno) : kSockNoError;
        m_handle = handle < 0 ? kInvalid : handle;
        return handle >= 0;
    }

    bool cSocket::close()
    {
        bool ok = isValid() && ::close(fd(*this)) == 0;
        // The error is worked out before the handle is cleared, because isValid() has to see the
        // old handle to choose between the system's error and kSockNotSocket.
        m_lastError = ok ? kSockNoError : (isValid() ? mapError(errno) : kSockNotSocket);
        // The handle goes even when close fails: Linux has usually released the descriptor by
        // then, and a second close could hit a number already reused elsewhere.
        m_handle = kInvalid;
        return ok;
    }

    // On a non-blocking socket a connection still under way returns false with kSockInProgress,
    // which is not a final failure.
    bool cSocket::connect(const cNetAddrIn& address)
    {
        sockaddr_in system = toSystem(address);
        bool ok = ::connect(fd(*this), reinterpret_cast<const sockaddr*>(&system), sizeof(system)) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        return ok;
    }

    bool cSocket::bind(const cNetAddrIn& address)
    {
        sockaddr_in system = toSystem(address);
        bool ok = ::bind(fd(*this), reinterpret_cast<const sockaddr*>(&system), sizeof(system)) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        return ok;
    }

    bool cSocket::listen(int32_t backlog)
    {
        bool ok = ::listen(fd(*this), backlog) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        return ok;
    }

    // The error of a failed accept is stored in this listening socket, not in the returned one.
    // The caller's address gets the peer's values only on success.
    cSocket cSocket::accept(cNetAddrIn& address)
    {
        sockaddr_in system{};
        socklen_t size = sizeof(system);
        address.resetLength();
        // accept4 sets close-on-exec on the new descriptor at once. On Linux the new socket does
        // not take over the listener's non-blocking mode, so set that again where it is needed.
        int handle = ::accept4(fd(*this), reinterpret_cast<sockaddr*>(&system), &size, SOCK_CLOEXEC);
        m_lastError = handle < 0 ? mapError(errno) : kSockNoError;
        cSocket result;
        if (handle >= 0)
        {
            result.m_handle = handle;
            fromSystem(system, address);
        }
        return result;
    }

    cSocket cSocket::accept()
    {
        cNetAddrIn ignored;
        return accept(ignored);
    }

    // May send fewer bytes than asked; sendAll loops for the rest. A negative count is sent as 0,
    // since as a size_t it would become huge. The flags are the system's own, passed through.
    int32_t cSocket::send(const void* bytes, int32_t count, int32_t flags)
    {
        // Without MSG_NOSIGNAL, writing to a closed connection raises SIGPIPE, which ends the
        // process by default; with it the call fails with EPIPE.
        ssize_t result = ::send(fd(*this), bytes, size_t(count < 0 ? 0 : count), flags | MSG_NOSIGNAL);
        m_lastError = result < 0 ? mapError(errno) : kSockNoError;
        return result < 0 ? -1 : static_cast<int32_t>(result);
    }

    // Blocks the caller until everything is out, even on a non-blocking socket. False may come
    // after part of the data has gone, and the count sent is not reported. A count of zero or less
    // returns true without touching the socket.
    bool cSocket::sendAll(const void* bytes, int32_t count, int32_t flags)
    {
        const char* at = static_cast<const char*>(bytes);
        while (count > 0)
        {
            int32_t sent = send(at, count, flags);
            if (sent < 0)
            {
                if (m_lastError != kSockWouldBlock && m_lastError != kSockInterrupted)
                    return false;
                // A full send buffer or a signal is no failure: sleep a millisecond instead of
                // spinning, then try again from the same place.
                platform::sleepMs(1);
                continue;
            }
            if (sent == 0)
                return false;
            at += sent;
            count -= sent;
        }
        return true;
    }

    // On a stream socket, 0 for a positive count means that the peer has closed its side; -1 is a
    // failure, with the cause in m_lastError.
    int32_t cSocket::recv(void* buffer, int32_t count, int32_t flags)
    {
        ssize_t result = ::recv(fd(*this), buffer, size_t(count < 0 ? 0 : count), flags);
        m_lastError = result < 0 ? mapError(errno) : kSockNoError;
        return result < 0 ? -1 : static_cast<int32_t>(result);
    }

    // The counterpart of sendAll: waits until exactly count bytes have arrived. On false the
    // buffer may already hold the first part of them.
    bool cSocket::recvAll(void* buffer, int32_t count, int32_t flags)
    {
        char* at = static_cast<char*>(buffer);
        while (count > 0)
        {
            int32_t got = recv(at, count, flags);
            if (got < 0)
            {
                if (m_lastError != kSockWouldBlock && m_lastError != kSockInterrupted)
                    return false;
                platform::sleepMs(1);
                continue;
            }
            // The peer closed before all bytes came. m_lastError is kSockNoError here, which tells
            // this end from a failed receive.
            if (got == 0)
                return false;
            at += got;
            count -= got;
        }
        return true;
    }

    // Any value other than kShutRead and kShutWrite shuts both directions. The descriptor stays
    // open, so close is still needed.
    bool cSocket::shutdown(int32_t how)
    {
        int systemHow = how == kShutRead ? SHUT_RD : how == kShutWrite ? SHUT_WR : SHUT_RDWR;
        bool ok = ::shutdown(fd(*this), systemHow) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        return ok;
    }

    bool cSocket::setNonBlocking(bool flag)
    {
        int flags = ::fcntl(fd(*this), F_GETFL);
        // The flags are read first so that only O_NONBLOCK changes and the others survive. If the
        // read fails, the second call is skipped and errno still belongs to the first.
        bool ok = flags >= 0 && ::fcntl(fd(*this), F_SETFL, flag ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        return ok;
    }

    // True turns off the gathering of small writes, so they leave at once at the cost of more
    // packets.
    bool cSocket::setNoDelay(bool flag) { return setIntOption(*this, IPPROTO_TCP, TCP_NODELAY, flag ? 1 : 0); }
    bool cSocket::setReceiveBufferSize(int32_t value) { return setIntOption(*this, SOL_SOCKET, SO_RCVBUF, value); }
    bool cSocket::setSendBufferSize(int32_t value) { return setIntOption(*this, SOL_SOCKET, SO_SNDBUF, value); }
    // Has to be set before bind to have an effect on it.
    bool cSocket::setReuseAddress(int32_t value) { return setIntOption(*this, SOL_SOCKET, SO_REUSEADDR, value); }
    // Linux doubles the size it is given to cover its own bookkeeping, so the value read back
    // differs from the one set.
    int32_t cSocket::getReceiveBufferSize() { return getIntOption(*this, SOL_SOCKET, SO_RCVBUF); }
    int32_t cSocket::getSendBufferSize() { return getIntOption(*this, SOL_SOCKET, SO_SNDBUF); }
    int32_t cSocket::getReuseAddress() { return getIntOption(*this, SOL_SOCKET, SO_REUSEADDR); }

    bool cSocket::getPeerName(cNetAddrIn& address)
    {
        sockaddr_in system{};
        socklen_t size = sizeof(system);
        address.resetLength();
        bool ok = ::getpeername(fd(*this), reinterpret_cast<sockaddr*>(&system), &size) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        if (ok)
            fromSystem(system, address);
        return ok;
    }

    bool cSocket::getSockName(cNetAddrIn& address)
    {
        sockaddr_in system{};
        socklen_t size = sizeof(system);
        address.resetLength();
        bool ok = ::getsockname(fd(*this), reinterpret_cast<sockaddr*>(&system), &size) == 0;
        m_lastError = ok ? kSockNoError : mapError(errno);
        if (ok)
            fromSystem(system, address);
        return ok;
    }

    // Checks without waiting. An invalid socket gives false and leaves m_lastError as it was, as
    // in the other polling methods.
    bool cSocket::isReadable()
    {
        // A closed or reset peer counts as readable: the receive tells which.
        int events = isValid() ? pollOne(*this, POLLIN, 0) : 0;
        return events > 0 && (events & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    // Hang-up and error count as writable, so true does not promise that a send or a pending
    // connect succeeded.
    bool cSocket::isWritable(int32_t microseconds, int32_t seconds)
    {
        int events = isValid() ? pollOne(*this, POLLOUT, toMs(microseconds, seconds)) : 0;
        return events > 0 && (events & (POLLOUT | POLLHUP | POLLERR)) != 0;
    }

    bool cSocket::hasException(int32_t microseconds, int32_t seconds)
    {
        int events = isValid() ? pollOne(*this, POLLPRI, toMs(microseconds, seconds)) : 0;
        return events > 0 && (events & (POLLPRI | POLLERR)) != 0;
    }

    // Returns a bit mask: 1 readable or hung up, 2 writable, 4 urgent data or error. A socket with
    // data waiting and room to send gives 3. Time-out, failure and an invalid socket all give 0.
    int32_t cSocket::pollAll(int32_t microseconds, int32_t seconds)
    {
        int events = isValid() ? pollOne(*this, POLLIN | POLLOUT | POLLPRI, toMs(microseconds, seconds)) : 0;
        if (events <= 0)
            return 0;
        return ((events & (POLLIN | POLLHUP)) ? 1 : 0) | ((events & POLLOUT) ? 2 : 0) |
               ((events & (POLLPRI | POLLERR)) ? 4 : 0);
    }

    // The time-out of -1 waits without limit. A signal can still end the wait, giving false with
    // kSockInterrupted.
    bool cSocket::waitReadable()
    {
        int events = isValid() ? pollOne(*this, POLLIN, -1) : 0;
        return events > 0;
    }

    // The parameters go in as the longest wait and come out as the time actually spent, not the
    // time left, so set them again before each call. A wait of 2500000 microseconds comes back as
    // 2 seconds and 500000 microseconds.
    bool cSocket::waitReadableTimed(int32_t& microseconds, int32_t& seconds)
    {
        uint64_t start = getClock().monotonicMicroseconds();
        int events = isValid() ? pollOne(*this, POLLIN, toMs(microseconds, seconds)) : 0;
        uint64_t spent = getClock().monotonicMicroseconds() - start;
        seconds = static_cast<int32_t>(spent / 1000000);
        microseconds = static_cast<int32_t>(spent % 1000000);
        return events > 0;
    }

    void getTimeOfDay(int64_t& seconds, int32_t& microseconds)
    {
        // The clock service keeps wall time in milliseconds.
        const int64_t ms = getClock().wallMilliseconds();
        // Keeps the remainder from 0 to 999 for times before 1970 too: for -1 ms it is 999, which
        // gives -1 second and 999000 microseconds.
        const int64_t rest = ((ms % 1000) + 1000) % 1000;
        seconds = (ms - rest) / 1000;
        microseconds = static_cast<int32_t>(rest * 1000);
    }
}
