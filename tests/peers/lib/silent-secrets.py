# A Secret Service that never answers: it owns org.freedesktop.secrets on the session bus
# and reads nothing, so every call to it waits until the caller gives up. Started by
# secret-service --silent, stopped by its process id.
import signal
import sys

import dbus

bus = dbus.SessionBus()
if bus.request_name("org.freedesktop.secrets") != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
    sys.exit("org.freedesktop.secrets is owned already")
signal.pause()
