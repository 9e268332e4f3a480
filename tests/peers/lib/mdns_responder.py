"""Announces fake receivers over multicast DNS on loopback, as receivers announce themselves:
each one's stream server as _e2stream._tcp (port 8001, the instance named after the box's
host name) and its web interface as _http._tcp, at the address given (loopback, or 192.0.2.x
for a box announced at an address the search must not follow). Uses python3-zeroconf
on 127.0.0.1 only; meant to run inside tests/peers/in-private-network.

    mdns_responder.py --ready-file FILE --receiver NAME=ADDRESS[:WEBPORT] ...
"""
import argparse
import os
import signal
import socket
import threading

from zeroconf import IPVersion, ServiceInfo, Zeroconf


def receiver(text):
    name, _, where = text.partition("=")
    address, _, port = where.partition(":")
    socket.inet_aton(address)
    # Loopback, or the documentation range TEST-NET-1, which no network routes: an
    # announcement of a far address that the searching side must not follow.
    if not address.startswith(("127.", "192.0.2.")):
        raise argparse.ArgumentTypeError("a loopback address (127.x.y.z) or 192.0.2.x only")
    return name, address, int(port or 80)


def services(name, address, web_port):
    packed = [socket.inet_aton(address)]
    server = name + ".local."
    yield ServiceInfo("_e2stream._tcp.local.", name + "._e2stream._tcp.local.",
                      addresses=packed, port=8001, server=server)
    yield ServiceInfo("_http._tcp.local.", name + "._http._tcp.local.",
                      addresses=packed, port=web_port, server=server, properties={"path": "/"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ready-file", required=True)
    parser.add_argument("--receiver", type=receiver, action="append", required=True)
    options = parser.parse_args()

    zeroconf = Zeroconf(interfaces=["127.0.0.1"], ip_version=IPVersion.V4Only)
    for name, address, web_port in options.receiver:
        for info in services(name, address, web_port):
            zeroconf.register_service(info, allow_name_change=False)
    with open(options.ready_file + ".tmp", "w") as ready:
        ready.write("ready\n")
    os.replace(options.ready_file + ".tmp", options.ready_file)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    stop.wait()
    zeroconf.close()


if __name__ == "__main__":
    main()
