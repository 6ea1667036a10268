#!/usr/bin/python3
"""A throw-away FTP server for the download tests.

Serves one directory to one user on 127.0.0.1 at a port the system picks, and prints
"port N" on standard output once it listens. It can misbehave on purpose:

  --stall greeting   accept connections but never say a word
  --stall transfer   send the first --stall-after bytes of a file, then hang
  --stall trickle    send a file at 2 bytes a second
  --endless          send every file without end: its bytes, then zeros for ever

The password is read from standard input (first line), so the test's secret never shows in
the process list.
"""

import argparse
import logging
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class StallingFile:
    """A file that gives out its first `limit` bytes and then blocks the whole server."""

    def __init__(self, real, limit):
        self._real = real
        self._left = limit

    def read(self, size=-1):
        if self._left <= 0:
            time.sleep(3600)
            return b""
        if size < 0 or size > self._left:
            size = self._left
        data = self._real.read(size)
        self._left -= len(data)
        return data

    def __getattr__(self, name):
        return getattr(self._real, name)


class TricklingFile:
    """A file that gives out two bytes a second."""

    def __init__(self, real):
        self._real = real

    def read(self, size=-1):
        time.sleep(1)
        return self._real.read(2)

    def __getattr__(self, name):
        return getattr(self._real, name)


class EndlessFile:
    """A file that gives out its bytes and then zeros, never reaching an end."""

    def __init__(self, real):
        self._real = real

    def read(self, size=-1):
        if size < 0:
            size = 65536
        return self._real.read(size) or bytes(size)

    def __getattr__(self, name):
        return getattr(self._real, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--stall", choices=["none", "greeting", "transfer", "trickle"], default="none")
    parser.add_argument("--stall-after", type=int, default=4096)
    parser.add_argument("--endless", action="store_true")
    args = parser.parse_args()
    password = sys.stdin.readline().rstrip("\r\n")

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, args.root, perm="elr")

    class Filesystem(AbstractedFS):
        def open(self, filename, mode):
            real = super().open(filename, mode)
            if args.stall == "transfer":
                return StallingFile(real, args.stall_after)
            if args.stall == "trickle":
                return TricklingFile(real)
            if args.endless:
                return EndlessFile(real)
            return real

    class Handler(FTPHandler):
        def handle(self):
            if args.stall != "greeting":
                super().handle()

        def ftp_SIZE(self, path):
            # A file without end has no size to tell.
            if args.endless:
                self.respond("502 Command not implemented.")
                return
            super().ftp_SIZE(path)

    Handler.authorizer = authorizer
    Handler.abstracted_fs = Filesystem
    # sendfile would bypass the stalling reader.
    Handler.use_sendfile = False
    # A refused login is answered at once instead of after the usual pause.
    Handler.auth_failed_timeout = 0.05

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("port", server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
