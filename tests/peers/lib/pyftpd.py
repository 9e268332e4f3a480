"""An FTP server for tests: pyftpdlib serving one folder to one user with full rights.

Listens on 127.0.0.1 or another loopback address (port 0 picks a free one), passive mode on loopback, UTF-8 names.
Writes the port it listens on to --port-file once it accepts connections, and every command
line it receives to --command-log (PASS masked), so tests can count what a client sent.
"""
import argparse
import logging
import os
import signal
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def command_logging_handler(path):
    """An FTPHandler that appends each received command line to path."""

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            text = "PASS ******" if cmd == "PASS" else line
            with open(path, "a", encoding="utf-8", errors="replace") as log:
                log.write(text + "\n")
            return super().pre_process_command(line, cmd, arg)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--bind", default="127.0.0.1",
                        help="the loopback address to listen on (127.0.0.0/8 only)")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", default=None)
    parser.add_argument("--command-log", default=None)
    parser.add_argument("--throttle", type=int, default=0,
                        help="bytes per second on data connections (0: no limit)")
    parser.add_argument("--no-rest", action="store_true",
                        help="refuse REST, as a server that cannot resume transfers")
    args = parser.parse_args()

    logging.basicConfig(filename=args.log, level=logging.INFO)

    authorizer = DummyAuthorizer()
    # e l r a d f m w M T: every read, write, rename, delete, mkdir and chmod right.
    authorizer.add_user(args.user, args.password, os.path.abspath(args.root), perm="elradfmwMT")

    handler = command_logging_handler(args.command_log) if args.command_log else FTPHandler
    if args.no_rest:
        # A command missing from proto_cmds is answered "500 Command not understood".
        handler = type("NoRestHandler", (handler,), {
            "proto_cmds": {k: v for k, v in handler.proto_cmds.items() if k != "REST"}})
    handler.authorizer = authorizer
    handler.banner = "VEXO test FTP server ready."
    handler.encoding = "utf-8"
    handler.permit_foreign_addresses = False
    handler.use_sendfile = False
    # A refused password still costs a pause, but a short one: tests try wrong passwords.
    handler.auth_failed_timeout = 1
    if args.throttle > 0:
        # A slow server, so a test can act while a transfer is under way.
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        dtp.write_limit = args.throttle
        handler.dtp_handler = dtp

    if not args.bind.startswith("127."):
        parser.error("--bind takes a loopback address only")
    server = FTPServer((args.bind, args.port), handler)
    server.max_cons = 64
    port = server.socket.getsockname()[1]
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write("%d\n" % port)
    os.rename(tmp, args.port_file)
    # Stopped by SIGTERM to its process group: leave at once instead of after the next poll.
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
