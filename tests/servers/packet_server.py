#!/usr/bin/env python3
"""Loopback server for the socket tests: frames of a 2-byte little-endian length and a payload.

Binds 127.0.0.1 on port 0, prints the port, and stops by itself after --lifetime seconds or once
the process that started it is gone.
The first payload byte of each request tells what to do:
  A  answer: kind 0 followed by the rest of the request
  O  one-byte answer (kind 0 only)
  P  a pushed message (kind 3, "hey") first, then the answer
  Z  the answer preceded by an empty frame and split into pieces sent apart
  B  an answer of 3000 payload bytes
  S  stall: never answer
  C  close the connection without answering
  R  half a frame, then a reset (SO_LINGER 0)
  H  half a frame, then an orderly close
  Q  answer, then half a pushed message, then a reset
A connection whose first byte is 'C' of "CONNECT host:port HTTP/1.0" is a proxy tunnel: port 1
is refused with 403, port 2 gets an endless answer, any other target is connected and relayed.
"""
import argparse
import os
import socket
import struct
import sys
import threading
import time


def frame(payload):
    return struct.pack('<H', len(payload)) + payload


def recv_exact(conn, count):
    data = b''
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def reset(conn):
    conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
    conn.close()


def relay(source, target):
    try:
        while True:
            data = source.recv(4096)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    for s in (source, target):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def tunnel(conn):
    request = b''
    while b'\r\n\r\n' not in request and len(request) < 4096:
        chunk = conn.recv(1)
        if not chunk:
            conn.close()
            return
        request += chunk
    target = request.split(b' ')[1].decode()
    host, port = target.rsplit(':', 1)
    if port == '1':
        conn.sendall(b'HTTP/1.0 403 Forbidden\r\n\r\n')
        conn.close()
        return
    if port == '2':
        # An answer that never ends its header.
        conn.sendall(b'HTTP/1.0 200 ' + b'x' * 8000)
        time.sleep(5)
        conn.close()
        return
    upstream = socket.create_connection((host, int(port)))
    conn.sendall(b'HTTP/1.0 200 Connection established\r\n\r\n')
    threading.Thread(target=relay, args=(upstream, conn), daemon=True).start()
    relay(conn, upstream)


def serve(conn):
    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    if conn.recv(1, socket.MSG_PEEK) == b'C':
        tunnel(conn)
        return
    while True:
        head = recv_exact(conn, 2)
        if head is None:
            break
        payload = recv_exact(conn, struct.unpack('<H', head)[0])
        if not payload:
            continue
        command, rest = payload[:1], payload[1:]
        if command == b'A':
            conn.sendall(frame(b'\0' + rest))
        elif command == b'O':
            conn.sendall(frame(b'\0'))
        elif command == b'P':
            conn.sendall(frame(b'\3hey'))
            time.sleep(0.1)
            conn.sendall(frame(b'\0' + rest))
        elif command == b'Z':
            data = frame(b'') + frame(b'\0' + rest)
            for piece in (data[:1], data[1:3], data[3:5], data[5:]):
                conn.sendall(piece)
                time.sleep(0.05)
        elif command == b'B':
            conn.sendall(frame(b'\0' + bytes(i % 251 for i in range(2999))))
        elif command == b'S':
            continue
        elif command == b'C':
            break
        elif command == b'R':
            conn.sendall(struct.pack('<H', 10) + b'\0ab')
            time.sleep(0.1)
            reset(conn)
            return
        elif command == b'H':
            conn.sendall(struct.pack('<H', 10) + b'\0ab')
            time.sleep(0.1)
            break
        elif command == b'Q':
            conn.sendall(frame(b'\0' + rest))
            time.sleep(0.2)
            conn.sendall(struct.pack('<H', 10) + b'\3ab')
            time.sleep(0.2)
            reset(conn)
            return
    conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lifetime', type=float, default=60.0)
    args = parser.parse_args()
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.bind(('127.0.0.1', 0))
    server.listen(16)
    server.settimeout(0.2)
    print(server.getsockname()[1], flush=True)
    parent = os.getppid()
    end = time.monotonic() + args.lifetime
    while time.monotonic() < end and os.getppid() == parent:
        try:
            conn, _ = server.accept()
        except socket.timeout:
            continue
        conn.settimeout(args.lifetime)
        threading.Thread(target=serve, args=(conn,), daemon=True).start()
    server.close()
    sys.exit(0)


if __name__ == '__main__':
    main()
