"""The game back ends of the loopback services server (services_server.py): tournaments, party
tournaments, the score server and the mobile service, kept in memory.

Each handler takes (state, fields, params, user_id) and returns the JSON document to answer, with
the state's lock held by the caller: fields maps a parameter name to its last text, params is the
list of (name, bytes) in wire order (names that repeat, like "user_id", are read from it), user_id
is the user of the request's "sid" (0 without one).
"""
import base64
import hashlib
import hmac
import os
import time

TOURNAMENT_SECONDS = 7 * 24 * 3600
PARTY_SECONDS = 24 * 3600
WRONG_PASSWORD = 102
MOBILE_UNKNOWN_SESSION = 106


class Games:
    """The game back ends' in-memory records."""

    def __init__(self):
        self.clear()

    def clear(self):
        self.started = time.time()
        self.scores = {}          # tournament: user id text -> best score
        self.profiles = {}        # tournament: user id text -> profile fields
        self.levels = {}          # level id -> {user id text: score}
        self.party_scores = {}    # party tournament: user id -> score
        self.party_rewards = {}   # party tournament: user id -> [tournament ids with a reward]
        self.party_socials = {}   # party tournament: user id -> social account (None: a bot's none)
        self.party_finished = {}  # party tournament: finished tournament id -> (type, rank, entries)
        self.mobile_users = {}    # mobile: suid -> uid
        self.mobile_sessions = {}  # mobile: sid -> uid


def number(text, default=0):
    try:
        return int(text)
    except (TypeError, ValueError):
        return default


def repeated(params, name):
    return [value.decode("utf-8", "replace") for key, value in params if key == name]


def seconds_left(games, period):
    return max(0, int(games.started + period - time.time()))


# --- tournament (score, profile, rating and level requests) ---

def score_read(games, fields, params, user_id):
    return [{"user_id": uid, "score": games.scores.get(uid, 0)} for uid in repeated(params, "user_id")]


def score_update(games, fields, params, user_id):
    uid = fields.get("user_id", "")
    best = max(games.scores.get(uid, 0), number(fields.get("score")))
    games.scores[uid] = best
    return {"rs": 1, "current_score": best}


def tournament(games, fields, params, user_id):
    return {"seconds_to_finish": seconds_left(games, TOURNAMENT_SECONDS), "tournament_id": 1,
            "participants": len(games.scores)}


PROFILE_FIELDS = ("exp", "tournament_games", "first_places", "second_places", "third_places")


def profile_read(games, fields, params, user_id):
    answer = []
    for uid in repeated(params, "user_id"):
        profile = games.profiles.get(uid, {})
        entry = {"user_id": uid, "max_score": games.scores.get(uid, 0)}
        entry.update({name: profile.get(name, 0) for name in PROFILE_FIELDS})
        answer.append(entry)
    return answer


def profile_update(games, fields, params, user_id):
    games.profiles[fields.get("user_id", "")] = {name: number(fields.get(name)) for name in PROFILE_FIELDS}
    return {"rs": 1}


def ranking(games):
    ordered = sorted(games.scores.items(), key=lambda item: (-item[1], item[0]))
    return [{"user_id": uid, "rank": rank + 1, "score": score} for rank, (uid, score) in enumerate(ordered)]


def rating_answer(games, fields, ranks):
    return {"participants": len(games.scores), "tournament_num": number(fields.get("tournament_num"), 1),
            "ranks": ranks}


def rating_page(games, fields, params, user_id):
    size = max(0, number(fields.get("page_size"), 10))
    first = max(0, number(fields.get("page"))) * size
    return rating_answer(games, fields, ranking(games)[first:first + size])


def user_rating(games, fields, params, user_id):
    ranks = ranking(games)
    place = next((i for i, entry in enumerate(ranks) if entry["user_id"] == fields.get("user_id")), None)
    if place is None:
        return rating_answer(games, fields, [])
    upper = max(0, number(fields.get("upper")))
    lower = max(0, number(fields.get("lower")))
    return rating_answer(games, fields, ranks[max(0, place - upper):place + lower + 1])


def level_scores(games, fields, params, user_id):
    level = fields.get("level_id", "")
    scores = games.levels.get(level, {})
    return [{"level": level, "user_id": uid, "score": scores[uid]}
            for uid in repeated(params, "user_id") if uid in scores]


def set_level_score(games, fields, params, user_id):
    games.levels.setdefault(fields.get("level_id", ""), {})[fields.get("user_id", "")] = number(fields.get("score"))
    return {}


# --- party tournament (the player is the user of the session) ---

PARTY_ID = "party-1"


def party_settings(games, fields, params, user_id):
    return {"duration": PARTY_SECONDS}


def party_info(games, fields, params, user_id):
    ordered = sorted(games.party_scores.items(), key=lambda item: -item[1])
    rank = next((i + 1 for i, (uid, _) in enumerate(ordered) if uid == user_id), 0)
    current = {"rank": rank, "type": "daily", "current_tournament_id": PARTY_ID, "party_id": 1,
               "ttl": seconds_left(games, PARTY_SECONDS), "mission_id": 3}
    rewards = [finished_reward(games, tid) for tid in games.party_rewards.get(user_id, [])]
    return {"skip_counter": 0, "current_tournament_info": [current], "reward_info": rewards}


def party_full_info(games, fields, params, user_id):
    if fields.get("tournament_id") in games.party_finished:
        return {"tournament_info": games.party_finished[fields.get("tournament_id")][2]}
    if fields.get("tournament_id") != PARTY_ID:
        return {"errorCode": 2, "errorMessage": "no such tournament"}
    ordered = sorted(games.party_scores.items(), key=lambda item: -item[1])
    return {"tournament_info": [participant_entry(uid, score, rank + 1, games.party_socials.get(uid, "player-%d" % uid))
                                for rank, (uid, score) in enumerate(ordered)]}


# Participants and finished tournaments, set through the control path:
#   {"party_participant": {"user_id": N, "score": S, "social": "2"}} puts a participant into the
#       running tournament with that social account ("1" for this game's network); without
#       "social" it has none (a bot); a negative user id is a bot's;
#   {"party_finished": T, "type": "daily" | "weekend", "rank": R, "participants": [{"user_id",
#       "score", "social"}]} keeps the standings of a finished tournament T, given with
#       {"party_reward": T, "user_id": N} to a player as a reward to take.

def participant_entry(uid, score, rank, social):
    return {"user_id": uid, "score": score, "rank": rank,
            "social_accounts": {"1": social} if social is not None else {}}


def finished_reward(games, tid):
    kind, rank, _ = games.party_finished.get(tid, ("daily", 1, []))
    return {"rank": rank, "type": kind, "tournament_id": tid, "party_id": 1}


def party_control(games, order):
    """The control orders of the party tournament's participants and finished tournaments."""
    if "party_participant" in order:
        person = order["party_participant"]
        uid = int(person.get("user_id", 0))
        games.party_scores[uid] = int(person.get("score", 0))
        games.party_socials[uid] = person.get("social")
    if "party_finished" in order:
        entries = [participant_entry(int(person.get("user_id", 0)), int(person.get("score", 0)), rank + 1,
                                     person.get("social"))
                   for rank, person in enumerate(order.get("participants", []))]
        games.party_finished[order["party_finished"]] = (order.get("type", "daily"), int(order.get("rank", 1)), entries)


def party_update_score(games, fields, params, user_id):
    score = number(fields.get("score"))
    updated = score > games.party_scores.get(user_id, -1)
    if updated:
        games.party_scores[user_id] = score
    return {"is_updated": updated, "score": games.party_scores.get(user_id, 0)}


def party_take_reward(games, fields, params, user_id):
    rewards = games.party_rewards.get(user_id, [])
    if fields.get("tournament_id") in rewards:
        rewards.remove(fields.get("tournament_id"))
    return {}


# --- score server (unsigned; its own three reply shapes) ---

def score_result(games, fields, params, user_id):
    return {"rs": 1}


def score_list(games, fields, params, user_id):
    return [{"score": score, "user_id": uid} for uid, score in sorted(games.scores.items())]


def score_tournament(games, fields, params, user_id):
    return {"tournament_id": 1, "seconds_to_finish": float(seconds_left(games, TOURNAMENT_SECONDS))}


# --- mobile service ---

def mobile_password(secret, suid):
    return base64.urlsafe_b64encode(hmac.new(secret, suid, hashlib.sha1).digest())


def mobile_login(games, fields, params, secret, base):
    """The login of the mobile service: the password must be the suid's HMAC under the secret;
    a known suid keeps its uid. The reply's "urls" name the nested services."""
    suid = fields.get("suid", "")
    password = fields.get("password", "").encode("latin-1", "replace")
    if not suid or not hmac.compare_digest(password, mobile_password(secret, suid.encode())):
        return {"errorCode": WRONG_PASSWORD, "errorMessage": "wrong password"}
    uid = games.mobile_users.setdefault(suid, len(games.mobile_users) + 1)
    sid = "m%d-%s" % (uid, os.urandom(6).hex())
    games.mobile_sessions[sid] = uid
    return {"uid": uid, "sid": sid,
            "urls": {"leaderboardService": base + "leaderboard/", "friendsService": base + "friends/"}}


def mobile_request(games, fields, params, user_id):
    """Any other mobile path: the session and its uid must be the server's."""
    uid = games.mobile_sessions.get(fields.get("sid"))
    if uid is None or str(uid) != fields.get("uid"):
        return {"errorCode": MOBILE_UNKNOWN_SESSION, "errorMessage": "session expired"}
    return {"uid": uid}


TOURNAMENT_ROUTES = {
    ("POST", "/score_read"): score_read, ("POST", "/score_update"): score_update,
    ("POST", "/tournament"): tournament, ("POST", "/profile_read"): profile_read,
    ("POST", "/profile_update"): profile_update, ("POST", "/get_rating_page"): rating_page,
    ("POST", "/get_user_rating"): user_rating, ("GET", "/level"): level_scores,
    ("POST", "/level"): set_level_score,
    ("GET", "/get_tournament_settings"): party_settings, ("GET", "/get_tournament_info"): party_info,
    ("GET", "/get_full_tournament_info"): party_full_info, ("POST", "/update_score"): party_update_score,
    ("POST", "/take_reward"): party_take_reward,
}
SCORE_ROUTES = {"/score/result": score_result, "/score/scores": score_list, "/score/tournament": score_tournament}
