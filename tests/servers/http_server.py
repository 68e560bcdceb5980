#!/usr/bin/env python3
"""Loopback HTTP server for the HTTP transport tests (standard library only).

Binds 127.0.0.1 on port 0: plain HTTP, and with --cert/--key an HTTPS port, with
--bad-cert/--bad-key a second HTTPS port whose certificate no test trusts. Prints one line
"<http> <https> <badtls> <closed>" (0 for a port not served; <closed> is a port nobody listens
on) and exits by itself after --lifetime seconds or once the process that started it is gone.

Paths: /echo (JSON: method, target, query, raw header lines, body), /echo-body (the body back),
/large (LARGE_SIZE bytes of pattern()), /multipart (JSON: the form's fields in order), /stall
(headers and a few bytes, then silence), /endless (a chunked answer that never ends), /status/500, /error-code, /array, /image.png,
/image.jpg, /broken.png (a PNG signature, then bytes no decoder reads), /empty,
/get_messages?case=NAME (a gift message of GIFT_ANSWERS; the case "fields" shows the form's fields
in its text, "slow" answers after a second); anything else is a 404 page.
"""
import argparse
import functools
import json
import os
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time
import zlib
from email import policy
from email.parser import BytesParser

LARGE_SIZE = 1024 * 1024 + 17
STALL_SECONDS = 60
REASONS = {200: "OK", 404: "Not Found", 500: "Internal Server Error"}
GIFT_ANSWERS = {
    "gift": b'{"messages":{"msg":"A gift for you","gift":"100S;500M"}}',
    "second": b'{"messages":{"msg":"Another gift","gift":"7S"}}',
    "skipped": b'{"messages":{"msg":"Odd items","gift":"0S;-5M;12X;abcS;99999999999S;3M;"}}',
    "large": b'{"messages":{"msg":"Big","gift":"2147483000S"}}',
    "plain": b'{"messages":{"msg":"Only words"}}',
    "error": b'{"errorCode":5,"messages":{"msg":"Refused","gift":"5S"}}',
    "malformed": b'{"messages":{"msg":"Cut","gift":"5S"',
    "nomsg": b'{"messages":{"gift":"5S"}}',
    "slow": b'{"messages":{"msg":"Late","gift":"9S"}}',
}


@functools.lru_cache(maxsize=None)
def pattern(size):
    """Byte i is (i * 31 + 7) mod 251: no period a short read or reordering could hide in."""
    return bytes((i * 31 + 7) % 251 for i in range(size))


def png_bytes(width=8, height=8, rgb=(200, 40, 40)):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows))
            + chunk(b"IEND", b""))


def jpeg_bytes():
    """A baseline 8x8 mid-grey JPEG: one block whose DC difference and AC run are both empty,
    each coded with a one-code Huffman table (code "0"), so the scan is the bits 00 + padding."""
    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data

    one_code = bytes([1] + [0] * 15) + b"\x00"
    return (b"\xFF\xD8"
            + segment(0xDB, b"\x00" + bytes([1] * 64))
            + segment(0xC0, struct.pack(">BHHB", 8, 8, 8, 1) + b"\x01\x11\x00")
            + segment(0xC4, b"\x00" + one_code)
            + segment(0xC4, b"\x10" + one_code)
            + segment(0xDA, b"\x01\x01\x00\x00\x3F\x00")
            + b"\x3F" + b"\xFF\xD9")


IMAGES = {"/image.png": (png_bytes(), "image/png"), "/image.jpg": (jpeg_bytes(), "image/jpeg"),
          "/broken.png": (b"\x89PNG\r\n\x1a\n" + b"this is not a picture", "image/png")}


def form_fields(content_type, body):
    message = BytesParser(policy=policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    if not message.is_multipart():
        return []
    return [[part.get_param("name", header="content-disposition"),
             part.get_payload(decode=True).decode("utf-8", "replace")] for part in message.iter_parts()]


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        line = self.rfile.readline(65537)
        try:
            method, target, _ = line.decode("latin-1").rstrip("\r\n").split(" ", 2)
        except ValueError:
            return
        raw_headers = []
        while True:
            header = self.rfile.readline(65537)
            if header in (b"\r\n", b"\n", b""):
                break
            raw_headers.append(header.decode("latin-1").rstrip("\r\n"))
        fields = {}
        for header in raw_headers:
            name, _, value = header.partition(":")
            fields[name.strip().lower()] = value.strip()
        if fields.get("expect", "").lower() == "100-continue":
            self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
        body = self.read_body(fields)
        path, _, query = target.partition("?")

        if path == "/echo":
            self.reply(200, json.dumps({
                "method": method, "target": target, "query": query, "headers": raw_headers,
                "body": body.decode("latin-1"), "body_length": len(body)}).encode())
        elif path == "/echo-body":
            self.reply(200, body, "application/octet-stream")
        elif path == "/large":
            self.reply(200, pattern(LARGE_SIZE), "application/octet-stream")
        elif path == "/multipart":
            self.reply(200, json.dumps({"fields": form_fields(fields.get("content-type", ""), body)}).encode())
        elif path == "/stall":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789")
            time.sleep(STALL_SECONDS)
        elif path == "/endless":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                             b"Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n")
            chunk = b"%x\r\n" % 65536 + pattern(65536) + b"\r\n"
            end = time.monotonic() + STALL_SECONDS
            while time.monotonic() < end:
                self.wfile.write(chunk)  # ends with the client's reset (a ConnectionError)
        elif path == "/status/500":
            self.reply(500, b"<html><body>Internal error</body></html>", "text/html")
        elif path == "/get_messages":
            case = query.partition("case=")[2]
            if case == "fields":
                shown = ";".join(f"{name}={value}" for name, value in form_fields(fields.get("content-type", ""), body))
                self.reply(200, json.dumps({"messages": {"msg": shown}}).encode())
                return
            if case == "slow":
                time.sleep(1)
            self.reply(200, GIFT_ANSWERS.get(case, b"{}"))
        elif path == "/error-code":
            self.reply(200, b'{"errorCode":1}')
        elif path == "/array":
            self.reply(200, b"[1,2]")
        elif path in IMAGES:
            self.reply(200, *IMAGES[path])
        elif path == "/empty":
            self.reply(200, b"", "text/plain")
        else:
            self.reply(404, b"<html><body>Not found</body></html>", "text/html")

    def read_body(self, fields):
        if fields.get("transfer-encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline(1024).split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline(65537) not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline(1024)
        length = int(fields.get("content-length", "0") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def reply(self, status, body, content_type="application/json"):
        head = (f"HTTP/1.1 {status} {REASONS[status]}\r\nContent-Type: {content_type}\r\n"
                f"Content-Length: {len(body)}\r\nConnection: close\r\n\r\n")
        self.wfile.write(head.encode("latin-1") + body)


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True

    def __init__(self, context=None, handler=Handler):
        self.context = context
        super().__init__(("127.0.0.1", 0), handler)

    def handle_error(self, request, client_address):
        # Clients that give up (a refused certificate, a deleted transport) are part of the tests.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError, ssl.SSLError)):
            return
        super().handle_error(request, client_address)

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread, so a client that gives up on
        # the certificate never holds up the others.
        if self.context is None:
            return super().finish_request(request, client_address)
        request.settimeout(60)
        try:
            secure = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        secure.settimeout(None)
        try:
            super().finish_request(secure, client_address)
        finally:
            secure.close()


def tls_server(cert, key, handler=Handler):
    if not cert:
        return None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return Server(context, handler)


def closed_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def start_servers(args, handler):
    """Starts the plain, TLS and bad-TLS servers with the handler; returns their ports (0 for
    one not served)."""
    servers = [Server(None, handler), tls_server(args.cert, args.key, handler),
               tls_server(args.bad_cert, args.bad_key, handler)]
    for server in servers:
        if server:
            threading.Thread(target=server.serve_forever, daemon=True).start()
    return [server.server_address[1] if server else 0 for server in servers]


def serve_while_parent_lives(lifetime):
    """Returns once the process that started this one is gone or the lifetime has passed: the
    test stops the server itself; a test that died leaves no server behind for long."""
    parent = os.getppid()
    end = time.monotonic() + lifetime
    while time.monotonic() < end and os.getppid() == parent:
        time.sleep(0.5)


def serve(args, handler, on_ports=None):
    """Serves until the lifetime ends or the parent is gone, after printing the first line of ports."""
    ports = start_servers(args, handler)
    if on_ports:
        on_ports(ports)
    print(*ports, closed_port(), flush=True)
    serve_while_parent_lives(args.lifetime)
    os._exit(0)


def argument_parser():
    """The arguments every loopback HTTP server takes: certificates and lifetime."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--bad-cert")
    parser.add_argument("--bad-key")
    parser.add_argument("--lifetime", type=float, default=120.0)
    return parser


def main():
    serve(argument_parser().parse_args(), Handler)


if __name__ == "__main__":
    main()
