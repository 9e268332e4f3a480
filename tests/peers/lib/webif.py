"""A receiver's web interface for tests and the demo: the service list reload call and a page.

Listens on 127.0.0.1 (port 0 picks a free one) and writes the port to --port-file once it
accepts connections. GET /web/servicelistreload?mode=N answers the receiver's XML result;
--answer picks what it says: "true" (reloaded), "false" (refused), or "silent" (the request is
read and never answered, as from a receiver that hangs). With --user the server asks for HTTP
basic authentication (401) and takes only that user and --password. Every request goes to
--request-log as one line: "GET /web/servicelistreload?mode=0 user=root" (user=- without
credentials, user=? for credentials that were refused). Any other path serves the files of
--directory (the demo's page). With --about FILE, GET /api/about answers the file's bytes as
JSON (a receiver's about answer, or whatever a test wants a receiver-finder to meet); --bind
listens on another loopback address (127.x.y.z) than 127.0.0.1.
"""
import argparse
import base64
import functools
import http.server
import os
import signal
import sys
import threading

RESULT = """<?xml version="1.0" encoding="UTF-8"?>
<e2simplexmlresult>
\t<e2state>{state}</e2state>
\t<e2statetext>{text}</e2statetext>
</e2simplexmlresult>
"""


def make_handler(options):
    log_lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def log_message(self, format, *args):
            sys.stderr.write("%s - %s\n" % (self.address_string(), format % args))

        def credentials(self):
            header = self.headers.get("Authorization", "")
            if not header.startswith("Basic "):
                return None
            try:
                user, _, password = base64.b64decode(header[6:]).decode().partition(":")
            except (ValueError, UnicodeDecodeError):
                return ("?", None)
            return (user, password)

        def record(self, who):
            if not options.request_log:
                return
            with log_lock, open(options.request_log, "a", encoding="utf-8") as log:
                log.write("%s %s user=%s\n" % (self.command, self.path, who))

        def authorised(self):
            given = self.credentials()
            if options.user is None:
                self.record(given[0] if given else "-")
                return True
            if given == (options.user, options.password):
                self.record(options.user)
                return True
            self.record("?" if given else "-")
            body = b"<html><body>401 Unauthorized</body></html>"
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="Receiver web interface"')
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return False

        def do_GET(self):
            if not self.authorised():
                return
            if options.about and self.path.split("?")[0] == "/api/about":
                return self.send_about()
            if not self.path.startswith("/web/servicelistreload"):
                return super().do_GET()
            if options.answer == "silent":
                # Holds the connection without a word until the client gives up.
                while self.rfile.read(1):
                    pass
                return
            state = "True" if options.answer == "true" else "False"
            text = ("reloading services and bouquets" if state == "True"
                    else "servicelist reload failed")
            body = RESULT.format(state=state, text=text).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/xhtml+xml; charset=UTF-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def send_about(self):
            with open(options.about, "rb") as about:
                body = about.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/json; charset=UTF-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return functools.partial(Handler, directory=options.directory)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--answer", choices=["true", "false", "silent"], default="true")
    parser.add_argument("--user", default=None)
    parser.add_argument("--password", default="")
    parser.add_argument("--request-log", default=None)
    parser.add_argument("--directory", default=os.getcwd())
    parser.add_argument("--about", default=None)
    parser.add_argument("--bind", default="127.0.0.1")
    options = parser.parse_args()

    if not options.bind.startswith("127."):
        sys.exit("--bind takes a loopback address (127.x.y.z)")
    server = http.server.ThreadingHTTPServer((options.bind, options.port), make_handler(options))
    server.daemon_threads = True
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    with open(options.port_file + ".tmp", "w") as port_file:
        port_file.write(str(server.server_address[1]))
    os.replace(options.port_file + ".tmp", options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
