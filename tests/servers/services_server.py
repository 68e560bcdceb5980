#!/usr/bin/env python3
"""Loopback online-services server for the services library's tests (standard library only).

Binds 127.0.0.1 on port 0 like http_server.py (same arguments, same first line
"<http> <https> <badtls> <closed>") and exits by itself as that one does. Every port
serves the same back end; the clients only ever use the https one.

GET /services.xml: the services document, naming this server's https port for every service.
Service paths (under /login, /tournament, /backup, /billing + the slug; /mobile/ without it):
  <login>/get_server_time: {"utc_time": ..., "tz_offset": 0}
  <login>/register/simple (device_id, platform): a new user: {"user_id", "session_key"}
  <login>/login/simple (user_id, device_id, platform): {"session_key"}, or errorCode 1003 for
      a user the server does not know
  <login>/bind_social_network (user_id, network_type, network_user_id): the user record
      {"user_id", "social_accounts": {type: id}, "user_info": [{"lang", "utc_offset"}]}
  <backup>/save_profile (app_id, human_name, score, profile_hash, profile_data as bytes): keeps
      the profile when profile_hash is the lower-case SHA-1 of the bytes: {"profile_id"}, else
      errorCode 1005
  <backup>/list_profiles (app_id): [{"human_name", "updated", "created", "profile_id", "score"}]
  <backup>/get_profile (app_id, profile_id): {"profile_hash", "profile_data" (Base64)}, or
      errorCode 1004 for an unknown profile
  <tournament>: the tournament client's paths (/score_read, /score_update, /tournament,
      /profile_read, /profile_update, /get_rating_page, /get_user_rating, GET and POST /level)
      and the party tournament's (/get_tournament_settings, /get_tournament_info,
      /get_full_tournament_info, /update_score, /take_reward) over one in-memory tournament;
      their shapes are in services_games.py
  /mobile/login_player (device_id, language, location, name, password, photo_url, platform,
      social_network, suid, user_ip): signed with --mobile-secret instead of the signing key; the
      password must be the URL-safe Base64 HMAC-SHA1 of the suid under the secret (else
      errorCode 102): {"uid", "sid", "urls": {"leaderboardService", "friendsService"}} (a suid
      keeps its uid); any other /mobile/ path needs that "sid" and "uid": {"uid"}, else 106
  /score/result, /score/scores, /score/tournament: the score server's three reply shapes
      ({"rs"}, [{"score", "user_id"}], {"tournament_id", "seconds_to_finish"}); never signed
  anything else: {} (the request is still logged and judged)
Each request's "sig" is checked against --signing-key (a wrong or missing one while a key is
set answers errorCode 101); a "sid" the server did not hand out answers errorCode 106, except
on login and registration, which hand out new sessions.

Test paths (never logged):
  GET /log: {"requests": [{"method", "path", "params": [{"name", "value", "hex"}] in wire
      order, "sig": "ok" | "bad" | "missing"}]}
  POST /control with a JSON object:
      {"path": P, "answers": [A, ...]} queues the next answers of path P; each A may hold
          "status" (default 200), "body" (text, default ""), "delay" (seconds before answering),
          "stall" (true: a few bytes, then silence), "hold" (a name: the answer waits until a
          {"release": name} order, so a test sets the order of answers without a delay);
      {"clear": true} forgets the log, the queued answers, the users, the profiles and the sessions;
      {"session": SID, "user_id": N} hands out a session; {"expire_sessions": true} ends all
          (also the mobile ones);
      {"party_reward": T, "user_id": N} gives the user a party-tournament reward to take;
      the party tournament's participants and finished standings: party_control in
      services_games.py.
"""
import base64
import hashlib
import hmac
import http.server
import json
import os
import sys
import threading
import time
import urllib.parse
from email import policy
from email.parser import BytesParser

# Imported from the source tree, which must stay free of compiled files.
sys.dont_write_bytecode = True
from http_server import argument_parser, serve  # noqa: E402
import services_games  # noqa: E402

SLUG = "/quillmarch"
SERVICES = {"loginService": "/login", "tournamentService": "/tournament", "backupService": "/backup",
            "billingService": "/billing"}
# The mobile service's address is used as it stands, its paths appended without a separator.
MOBILE = "/mobile/"
# The application secret the mobile-service client holds by default.
MOBILE_SECRET = "YkONfy2nqs5ISxSCcyHBzsTKWwkDMPurpQknx4eg"
# Parts the clients send as bytes; the signature leaves them out.
BINARY_PARAMS = {"profile_data"}
STALL_SECONDS = 60
WRONG_SIGNATURE = 101
UNKNOWN_SESSION = 106
UNKNOWN_USER = 1003
UNKNOWN_PROFILE = 1004
WRONG_HASH = 1005
SESSION_SECONDS = 3600
LOGIN = SERVICES["loginService"] + SLUG
BACKUP = SERVICES["backupService"] + SLUG
TOURNAMENT = SERVICES["tournamentService"] + SLUG


class State:
    def __init__(self, signing_key, mobile_secret):
        self.lock = threading.Lock()
        self.signing_key = signing_key
        self.mobile_secret = mobile_secret
        self.games = services_games.Games()
        self.https_port = 0
        self.log = []
        self.scripts = {}
        self.sessions = {}
        self.users = {}
        self.profiles = []
        self.gates = {}

    def new_session(self, user_id):
        # Called with the lock held.
        sid = "s%d-%s" % (user_id, os.urandom(6).hex())
        self.sessions[sid] = (time.monotonic() + SESSION_SECONDS, user_id)
        return sid

    def session_user(self, sids):
        """The user of the request's sessions (0 without any); None when one is unknown."""
        now = time.monotonic()
        user_id = 0
        for sid in sids:
            expiry, user_id = self.sessions.get(sid, (0, 0))
            if expiry <= now:
                return None
        return user_id

    def gate(self, name):
        with self.lock:
            return self.gates.setdefault(name, threading.Event())

    def next_answer(self, path):
        with self.lock:
            queue = self.scripts.get(path)
            return queue.pop(0) if queue else None


def signature_of(pairs, key):
    def unescaped(value):
        # URL values are escaped after signing; the signature covers their plain text.
        if value.startswith(b"http%3A") or value.startswith(b"https%3A"):
            return urllib.parse.unquote_to_bytes(value)
        return value

    texts = sorted((name.encode(), unescaped(value)) for name, value in pairs
                   if name != "sig" and name not in BINARY_PARAMS)
    message = b"".join(name + b"=" + value for name, value in texts) + key
    digest = hmac.new(key, message, hashlib.sha1).digest()
    return base64.urlsafe_b64encode(digest)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    state = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.serve(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        self.serve(self.rfile.read(length) if length > 0 else b"")

    def params_of(self, query, body):
        if self.command == "GET":
            return [(name, value.encode("latin-1")) for name, value in
                    urllib.parse.parse_qsl(query, keep_blank_values=True, encoding="latin-1")]
        content_type = self.headers.get("Content-Type", "")
        message = BytesParser(policy=policy.HTTP).parsebytes(
            b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
        if not message.is_multipart():
            return []
        return [(part.get_param("name", header="content-disposition"), part.get_payload(decode=True) or b"")
                for part in message.iter_parts()]

    def serve(self, body):
        path, _, query = self.path.partition("?")
        if path == "/log":
            with self.state.lock:
                return self.reply(200, json.dumps({"requests": self.state.log}).encode())
        if path == "/control":
            return self.control(body)

        params = self.params_of(query, body)
        unsigned = path in services_games.SCORE_ROUTES
        key = self.state.mobile_secret if path.startswith(MOBILE) else self.state.signing_key
        verdict = "missing" if unsigned else self.judge(params, key)
        with self.state.lock:
            self.state.log.append({
                "method": self.command, "path": path, "sig": verdict,
                "params": [{"name": name, "value": value.decode("utf-8", "replace"), "hex": value.hex()}
                           for name, value in params]})
        scripted = self.state.next_answer(path)
        if scripted is not None:
            return self.scripted(scripted)
        if path == "/services.xml":
            return self.reply(200, self.document(), "text/xml")
        fields = {name: value.decode("utf-8", "replace") for name, value in params}
        if unsigned:
            with self.state.lock:
                return self.answer(services_games.SCORE_ROUTES[path](self.state.games, fields, params, 0))
        if key and verdict != "ok":
            return self.error(WRONG_SIGNATURE, "wrong signature")
        if path.startswith(MOBILE):
            return self.mobile(path, fields, params)
        if path == LOGIN + "/register/simple":
            return self.answer(self.register(fields))
        if path == LOGIN + "/login/simple":
            return self.answer(self.login(fields))
        sids = [value.decode("latin-1") for name, value in params if name == "sid"]
        with self.state.lock:
            user_id = self.state.session_user(sids)
        if user_id is None:
            return self.error(UNKNOWN_SESSION, "session expired")
        route = services_games.TOURNAMENT_ROUTES.get((self.command, path[len(TOURNAMENT):]))
        if path.startswith(TOURNAMENT + "/") and route:
            with self.state.lock:
                return self.answer(route(self.state.games, fields, params, user_id))
        if path == LOGIN + "/get_server_time":
            return self.answer({"utc_time": time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime()), "tz_offset": 0})
        if path == LOGIN + "/bind_social_network":
            return self.answer(self.bind(fields))
        if path == BACKUP + "/save_profile":
            return self.answer(self.save_profile(fields, dict(params).get("profile_data", b"")))
        if path == BACKUP + "/list_profiles":
            with self.state.lock:
                return self.answer([{key: profile[key] for key in
                                     ("human_name", "updated", "created", "profile_id", "score")}
                                    for profile in self.state.profiles if profile["app_id"] == fields.get("app_id")])
        if path == BACKUP + "/get_profile":
            return self.answer(self.get_profile(fields))
        return self.reply(200, b"{}")

    def mobile(self, path, fields, params):
        with self.state.lock:
            if path == MOBILE + "login_player":
                base = "https://127.0.0.1:%d%s" % (self.state.https_port, MOBILE)
                return self.answer(services_games.mobile_login(
                    self.state.games, fields, params, self.state.mobile_secret.encode(), base))
            return self.answer(services_games.mobile_request(self.state.games, fields, params, 0))

    def register(self, fields):
        with self.state.lock:
            user_id = len(self.state.users) + 1
            self.state.users[user_id] = {"device_id": fields.get("device_id", ""), "social_accounts": {}}
            return {"user_id": user_id, "session_key": self.state.new_session(user_id)}

    def login(self, fields):
        try:
            user_id = int(fields.get("user_id", ""))
        except ValueError:
            user_id = 0
        with self.state.lock:
            if user_id not in self.state.users:
                return {"errorCode": UNKNOWN_USER, "errorMessage": "unknown user"}
            return {"session_key": self.state.new_session(user_id)}

    def bind(self, fields):
        try:
            user_id = int(fields.get("user_id", ""))
            network = int(fields.get("network_type", ""))
        except ValueError:
            return {"errorCode": 1, "errorMessage": "bad binding"}
        with self.state.lock:
            user = self.state.users.get(user_id)
            if user is None:
                return {"errorCode": UNKNOWN_USER, "errorMessage": "unknown user"}
            user["social_accounts"][str(network)] = fields.get("network_user_id", "")
            return {"user_id": user_id, "social_accounts": dict(user["social_accounts"]),
                    "user_info": [{"lang": "en", "utc_offset": 0}]}

    def save_profile(self, fields, data):
        if hashlib.sha1(data).hexdigest() != fields.get("profile_hash"):
            return {"errorCode": WRONG_HASH, "errorMessage": "profile hash does not match"}
        try:
            score = int(fields.get("score", "0"))
        except ValueError:
            score = 0
        stamp = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime())
        with self.state.lock:
            profile_id = len(self.state.profiles) + 1
            self.state.profiles.append({
                "app_id": fields.get("app_id"), "human_name": fields.get("human_name", ""), "score": score,
                "updated": stamp, "created": stamp, "profile_id": profile_id,
                "profile_hash": fields["profile_hash"], "profile_data": base64.b64encode(data).decode()})
        return {"profile_id": profile_id}

    def get_profile(self, fields):
        with self.state.lock:
            for profile in self.state.profiles:
                if str(profile["profile_id"]) == fields.get("profile_id") and profile["app_id"] == fields.get("app_id"):
                    return {"profile_hash": profile["profile_hash"], "profile_data": profile["profile_data"]}
        return {"errorCode": UNKNOWN_PROFILE, "errorMessage": "no such profile"}

    def answer(self, document):
        self.reply(200, json.dumps(document).encode())

    def judge(self, params, key):
        sigs = [value for name, value in params if name == "sig"]
        if not sigs:
            return "missing"
        if len(sigs) == 1 and hmac.compare_digest(sigs[0], signature_of(params, key.encode())):
            return "ok"
        return "bad"

    def document(self):
        base = "https://127.0.0.1:%d" % self.state.https_port
        values = "".join("<%s>%s%s</%s>" % (name, base, prefix, name) for name, prefix in SERVICES.items())
        values += "<mobileService>%s%s</mobileService>" % (base, MOBILE)
        return ("<Services>%s<applicationSlug>%s</applicationSlug><sessionKeyLifeTime>3600</sessionKeyLifeTime>"
                "<billingServiceRepeatTime>60</billingServiceRepeatTime></Services>" % (values, SLUG)).encode()

    def control(self, body):
        try:
            order = json.loads(body or b"{}")
        except ValueError:
            return self.reply(400, b'{"error":"not JSON"}')
        with self.state.lock:
            if order.get("clear"):
                self.state.log.clear()
                self.state.scripts.clear()
                self.state.sessions.clear()
                self.state.users.clear()
                self.state.profiles.clear()
                self.state.games.clear()
            if "path" in order:
                self.state.scripts.setdefault(order["path"], []).extend(order.get("answers", []))
            if "session" in order:
                self.state.sessions[order["session"]] = (time.monotonic() + SESSION_SECONDS,
                                                         int(order.get("user_id", 0)))
            if "release" in order:
                self.state.gates.setdefault(order["release"], threading.Event()).set()
            if order.get("expire_sessions"):
                self.state.sessions.clear()
                self.state.games.mobile_sessions.clear()
            services_games.party_control(self.state.games, order)
            if "party_reward" in order:
                self.state.games.party_rewards.setdefault(int(order.get("user_id", 0)), []).append(
                    order["party_reward"])
        return self.reply(200, b"{}")

    def scripted(self, answer):
        if "hold" in answer:
            self.state.gate(answer["hold"]).wait(STALL_SECONDS)
        time.sleep(float(answer.get("delay", 0)))
        if answer.get("stall"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789")
            self.wfile.flush()
            time.sleep(STALL_SECONDS)
            return
        self.reply(int(answer.get("status", 200)), answer.get("body", "").encode("utf-8"))

    def error(self, code, message):
        self.answer({"errorCode": code, "errorMessage": message})

    def reply(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True


def main():
    parser = argument_parser()
    parser.add_argument("--signing-key", default="test-signing-key")
    parser.add_argument("--mobile-secret", default=MOBILE_SECRET)
    args = parser.parse_args()

    Handler.state = State(args.signing_key, args.mobile_secret)
    serve(args, Handler, lambda ports: setattr(Handler.state, "https_port", ports[1]))


if __name__ == "__main__":
    main()
