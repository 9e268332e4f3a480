#!/usr/bin/env bash
# tests/peers/wine-bridge on its own, without Wine: a scratch prefix whose drive C: is a scratch
# folder; requests over loopback as the Windows tests send them. Checks the drive paths turned
# into Linux ones, the answer's exit status and output, that only peer scripts run, and that a
# server started for a Windows process id lives on with the bridge. Then
# tests/peers/signal-peer refuses a process the peer scripts did not start.
set -uo pipefail
peers=${1:?usage: tst_wine_bridge.sh PATH-TO-tests/peers}
failures=0
case_name=setup

fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

dir=$(mktemp -d)
bridge_pid=
cleanup() {
    [[ -n $bridge_pid ]] && kill "$bridge_pid" 2>/dev/null && wait "$bridge_pid" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

mkdir -p "$dir/prefix/dosdevices" "$dir/drive_c"
ln -s "$dir/drive_c" "$dir/prefix/dosdevices/c:"
/usr/bin/python3 "$peers/wine-bridge" --port-file "$dir/port" --prefix "$dir/prefix" &
bridge_pid=$!
for _ in $(seq 100); do
    [[ -s $dir/port ]] && break
    sleep 0.1
done
[[ -s $dir/port ]] || { echo "FAIL: the bridge did not start"; exit 1; }

# ask JSON-REQUEST: prints the answer's "exit", then its stdout and stderr, one per line.
ask() {
    /usr/bin/python3 - "$(cat "$dir/port")" "$1" <<'PY'
import json, socket, sys
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=30)
s.sendall(sys.argv[2].encode() + b"\n")
data = b""
while not data.endswith(b"\n"):
    chunk = s.recv(65536)
    if not chunk:
        break
    data += chunk
answer = json.loads(data)
print(answer["exit"])
print(answer["stdout"].strip().replace("\n", "|"))
print(answer["stderr"].strip().replace("\n", "|"))
PY
}

case_name="Windows drive path"
mapfile -t answer < <(ask '{"script": "make-receiver-tree", "args": ["C:\\users\\t\\Ö3 tree"]}')
[[ ${answer[0]} == 0 ]] || fail "exit ${answer[0]}: ${answer[2]}"
[[ -d "$dir/drive_c/users/t/Ö3 tree/etc/enigma2" ]] || fail "the tree is not where C: points"

case_name="status and output"
mapfile -t answer < <(ask '{"script": "signal-peer", "args": ["STOP", "1"]}')
[[ ${answer[0]} == 1 ]] || fail "exit ${answer[0]}, expected 1"
[[ ${answer[2]} == *"not a server of ours"* ]] || fail "stderr: ${answer[2]}"

case_name="only peer scripts"
for script in '../../scripts/test' '/bin/sh' '.hidden' 'no-such-script'; do
    mapfile -t answer < <(ask "{\"script\": \"$script\", \"args\": []}")
    [[ ${answer[0]} == 126 || ${answer[0]} == 127 ]] || fail "$script ran: exit ${answer[0]}"
done

# The owner a Windows test names is a Windows process id, no Linux process: the server must not
# take it for a test that has ended (its watcher looks once a second).
case_name="owner of a Windows test"
mkdir -p "$dir/drive_c/served"
mapfile -t answer < <(ask '{"script": "ftp-server", "args": ["start", "pyftpdlib", "--root", "C:\\served", "--owner", "999999999"]}')
server_pid=$(sed -n 's/.*PID=\([0-9]*\).*/\1/p' <<<"${answer[1]}")
if [[ ${answer[0]} != 0 || -z $server_pid ]]; then
    fail "exit ${answer[0]}: ${answer[2]}"
else
    sleep 3
    kill -0 "$server_pid" 2>/dev/null || fail "the server was stopped as if its owner had ended"
    "$peers/ftp-server" stop "$server_pid" >/dev/null 2>&1 || fail "the server could not be stopped"
fi

case_name="bad request"
mapfile -t answer < <(ask 'not json')
[[ ${answer[0]} == 125 ]] || fail "exit ${answer[0]}, expected 125"

case_name="signal-peer refuses others"
"$peers/signal-peer" KILL $$ 2>/dev/null && fail "signalled a process of its own choosing"
"$peers/signal-peer" HUP 1 2>/dev/null && fail "sent a signal it does not know"

if [[ $failures -gt 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
