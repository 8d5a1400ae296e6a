#!/usr/bin/env python3
"""A small presence service for QV2's chat: who is online, and at which address and
port their chat server listens.

    presence_service.py --port PORT --users FILE [--bind ADDRESS] [--timeout SECONDS]

serves http://ADDRESS:PORT/chat/ (ADDRESS 127.0.0.1 unless given; port 0 takes a
free one, printed on the first line). FILE holds one account a line,
"name:password:friend1,friend2,..."; lines starting with "#" are skipped. The file
holds passwords: keep it readable only by the user who runs the service.

Requests (GET):
  /chat/?todo=login&id=ID&username=NAME&password=MD5&ip=IP&port=PORT
      one "<usr>friend</usr>" line per friend, or an "<error>" line
  /chat/?todo=logout&id=ID&username=NAME&password=MD5
      "<ok>logged out</ok>", or an "<error>" line
  /chat/update.php?username=NAME&password=PASSWORD&ip=IP&port=PORT&friend1=F1&...
      per asked friend "<usr>F</usr><status>on|off</status><ip>..</ip><port>..</port>"

A friend's state and address are told only to users the friend lists as well; a user
who sends no update for the timeout counts as offline. Query strings, which carry
passwords, are never logged.
"""

import argparse
import hashlib
import hmac
import ipaddress
import sqlite3
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def read_accounts(path):
    accounts = {}
    with open(path, encoding="utf-8") as users:
        for number, line in enumerate(users, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            first, last = line.find(":"), line.rfind(":")
            if first <= 0 or first == last:
                raise SystemExit(f"{path}: line {number}: expected name:password:friends")
            name, password, friends = line[:first], line[first + 1:last], line[last + 1:]
            friends = [f.strip() for f in friends.split(",") if f.strip()]
            if not all(plain_name(n) for n in [name] + friends):
                raise SystemExit(f"{path}: line {number}: a name holds '<', '>' or a control character")
            accounts[name] = {"password": password, "friends": friends}
    return accounts


class Presence:
    """The online state in SQLite, shared by the request threads."""

    def __init__(self, accounts, timeout):
        self.accounts = accounts
        self.timeout = timeout
        self.lock = threading.Lock()
        self.db = sqlite3.connect(":memory:", check_same_thread=False)
        self.db.execute(
            "CREATE TABLE presence (name TEXT PRIMARY KEY, session TEXT, ip TEXT, port TEXT, seen REAL)")

    def check(self, name, password, digest):
        account = self.accounts.get(name)
        if account is None:
            return "Unknown user."
        expected = account["password"]
        if digest:
            expected = hashlib.md5(expected.encode("utf-8")).hexdigest()
        if not hmac.compare_digest(expected.encode("utf-8"), password.encode("utf-8")):
            return "Wrong password."
        return None

    def login(self, session, name, ip, port):
        with self.lock, self.db:
            self.db.execute("INSERT OR REPLACE INTO presence VALUES (?, ?, ?, ?, ?)",
                            (name, session, ip, port, time.monotonic()))
        return self.accounts[name]["friends"]

    def logout(self, session, name):
        with self.lock, self.db:
            # An older window's logout leaves a newer login alone.
            self.db.execute("DELETE FROM presence WHERE name = ? AND session = ?", (name, session))

    def update(self, name, ip, port):
        with self.lock, self.db:
            self.db.execute("UPDATE presence SET ip = ?, port = ?, seen = ? WHERE name = ?",
                            (ip, port, time.monotonic(), name))

    def state(self, asking, friend):
        account = self.accounts.get(friend)
        if account is None or asking not in account["friends"] \
                or friend not in self.accounts[asking]["friends"]:
            return None
        with self.lock:
            row = self.db.execute("SELECT ip, port, seen FROM presence WHERE name = ?", (friend,)).fetchone()
        if row is None or time.monotonic() - row[2] > self.timeout:
            return ("off", "", "")
        return ("on", row[0], row[1])


def element(tag, value):
    # Replies carry no escapes: names are checked when read, addresses when stored.
    return f"<{tag}>{value}</{tag}>"


def plain_name(name):
    return name and not any(c in "<>" or ord(c) < 32 for c in name)


def ipv4(text):
    try:
        return str(ipaddress.IPv4Address(text))
    except ValueError:
        return ""


def port(text):
    return text if text.isdigit() and 0 < int(text) < 65536 and text[0] != "0" else ""


class Handler(BaseHTTPRequestHandler):
    server_version = "QV2Presence/1"
    presence = None

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        # The query holds passwords: only method and path are logged.
        sys.stderr.write("%s %s %s\n" % (self.address_string(), self.command, urlsplit(self.path).path))

    def reply(self, lines, status=200):
        body = "".join(line + "\n" for line in lines).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlsplit(self.path)
        query = {key: values[0] for key, values in parse_qs(url.query, keep_blank_values=True).items()}
        if url.path == "/chat/":
            todo = query.get("todo")
            if todo == "login":
                return self.login(query)
            if todo == "logout":
                return self.logout(query)
            return self.reply([element("error", "Unknown request.")])
        if url.path == "/chat/update.php":
            return self.update(query)
        self.reply(["Not found."], 404)

    def login(self, query):
        name = query.get("username", "")
        error = self.presence.check(name, query.get("password", ""), digest=True)
        if error:
            return self.reply([element("error", error)])
        friends = self.presence.login(query.get("id", ""), name, ipv4(query.get("ip", "")),
                                     port(query.get("port", "")))
        self.reply([element("usr", friend) for friend in friends])

    def logout(self, query):
        name = query.get("username", "")
        error = self.presence.check(name, query.get("password", ""), digest=True)
        if error:
            return self.reply([element("error", error)])
        self.presence.logout(query.get("id", ""), name)
        self.reply([element("ok", "logged out")])

    def update(self, query):
        name = query.get("username", "")
        error = self.presence.check(name, query.get("password", ""), digest=False)
        if error:
            return self.reply([element("error", error)])
        self.presence.update(name, ipv4(query.get("ip", "")), port(query.get("port", "")))
        lines = []
        k = 1
        while f"friend{k}" in query:
            friend = query[f"friend{k}"]
            state = self.presence.state(name, friend)
            if state is not None:
                status, address, chat_port = state
                lines.append(element("usr", friend) + element("status", status) + element("ip", address)
                             + element("port", chat_port))
            k += 1
        self.reply(lines)


def main():
    parser = argparse.ArgumentParser(description="Presence service for QV2's chat.")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--users", required=True)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--timeout", type=float, default=120.0,
                        help="seconds without an update after which a user counts as offline")
    args = parser.parse_args()
    Handler.presence = Presence(read_accounts(args.users), args.timeout)
    server = ThreadingHTTPServer((args.bind, args.port), Handler)
    host, bound = server.server_address[:2]
    print(f"Serving http://{host}:{bound}/chat/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
