# Helpers shared by the peer scripts: state folders, free loopback ports, readiness checks
# and stopping a started server by its process group. Sourced, not run.

PEER_PYTHON=/usr/bin/python3

# die MESSAGE...: report on stderr and fail.
die() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# make_state_dir KIND [DIR]: prints the state folder to use. Without DIR a fresh one is made
# under $TMPDIR and marked so that "stop" removes it again.
make_state_dir() {
    local kind=$1 dir=${2:-}
    if [ -z "$dir" ]; then
        dir=$(mktemp -d "${TMPDIR:-/tmp}/vexo-peer-$kind.XXXXXX")
        : > "$dir/.auto-remove"
    else
        mkdir -p "$dir"
    fi
    (cd "$dir" && pwd)
}

# free_port: a TCP port on 127.0.0.1 that nobody listens on right now.
free_port() {
    "$PEER_PYTHON" -c 'import socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])
s.close()'
}

# port_is_free PORT: succeeds when nothing listens on 127.0.0.1:PORT and we may bind it.
port_is_free() {
    "$PEER_PYTHON" - "$1" 2>/dev/null <<'PY'
import socket, sys
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", int(sys.argv[1])))
s.close()
PY
}

# wait_for_banner PORT PID [SECONDS] [ADDRESS]: succeeds once a connection to ADDRESS:PORT
# (default 127.0.0.1) gets its first bytes; fails when PID has exited or the time is up.
wait_for_banner() {
    local port=$1 pid=$2 limit=${3:-10} address=${4:-127.0.0.1} i
    for ((i = 0; i < limit * 10; i++)); do
        kill -0 "$pid" 2>/dev/null || return 1
        if timeout 2 "$PEER_PYTHON" - "$port" "$address" 2>/dev/null <<'PY'; then
import socket, sys
s = socket.create_connection((sys.argv[2], int(sys.argv[1])), timeout=1.5)
sys.exit(0 if s.recv(1) else 1)
PY
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# start_detached LOG CMD...: runs CMD as the leader of a new process group and session, with
# its output in LOG; prints its pid. The server carries VEXO_PEER_SERVER=1 in its
# environment, which is how stop_group knows the process is one of ours.
start_detached() {
    local log=$1
    shift
    VEXO_PEER_SERVER=1 setsid "$@" </dev/null >"$log" 2>&1 &
    echo $!
}

# started_here PID: succeeds when PID is a server started by start_detached.
started_here() {
    tr '\0' '\n' 2>/dev/null < "/proc/$1/environ" | grep -qx 'VEXO_PEER_SERVER=1'
}

# watch_owner OWNER PID STATE: when process OWNER (the test that asked for the server) ends
# without stopping it, stops the process group PID and removes STATE if it was made here.
# Ends by itself once PID is gone.
watch_owner() {
    local owner=$1 pid=$2 state=$3
    [ -n "$owner" ] || return 0
    setsid /bin/bash -c '
        while kill -0 "$2" 2>/dev/null; do
            if ! kill -0 "$1" 2>/dev/null; then
                kill -TERM -- "-$2" 2>/dev/null
                sleep 2
                kill -KILL -- "-$2" 2>/dev/null
                [ -f "$3/.auto-remove" ] && rm -rf "$3"
                exit 0
            fi
            sleep 1
        done' watch-owner "$owner" "$pid" "$state" </dev/null >/dev/null 2>&1 &
}

# proc_state_pgid PID: prints "STATE PGID" of a process from /proc; fails when it is gone.
# The command name in /proc/PID/stat may hold spaces and parentheses: cut after the last ")".
proc_state_pgid() {
    local line
    IFS= read -r line 2>/dev/null < "/proc/$1/stat" || return 1
    set -- ${line##*) }
    echo "$1 $3"
}

# group_alive PGID: succeeds while a process of group PGID still runs. Zombies do not count:
# the servers are not our children, and whoever reaps them may take its time.
group_alive() {
    local want=$1 file line
    for file in /proc/[0-9]*/stat; do
        IFS= read -r line 2>/dev/null < "$file" || continue
        set -- ${line##*) }
        if [ "$3" = "$want" ] && [ "$1" != Z ]; then
            return 0
        fi
    done
    return 1
}

# descendants PID: prints the pids of every process below PID (children, grandchildren...).
descendants() {
    local top=$1
    local -A children=()
    local file line pid child
    for file in /proc/[0-9]*/stat; do
        IFS= read -r line 2>/dev/null < "$file" || continue
        pid=${line%% *}
        set -- ${line##*) }
        children[$2]+=" $pid"
    done
    local -a queue=("$top") next
    while [ ${#queue[@]} -gt 0 ]; do
        next=()
        for pid in "${queue[@]}"; do
            for child in ${children[$pid]:-}; do
                echo "$child"
                next+=("$child")
            done
        done
        queue=("${next[@]}")
    done
}

# any_running PID...: succeeds while one of the processes runs (zombies do not count).
any_running() {
    local pid state pgid
    for pid in "$@"; do
        if read -r state pgid < <(proc_state_pgid "$pid") && [ "$state" != Z ]; then
            return 0
        fi
    done
    return 1
}

# signal_all SIGNAL PGID PID...: sends SIGNAL to the group and to each listed process that
# still carries our marker.
signal_all() {
    local signal=$1 group=$2 pid
    shift 2
    kill "-$signal" -- "-$group" 2>/dev/null || true
    for pid in "$@"; do
        started_here "$pid" && kill "-$signal" "$pid" 2>/dev/null || true
    done
}

# stop_group PID: stops the process group PID leads and the processes below it (TERM, then
# KILL) - vsftpd and telnetd put each session into a session of its own, outside the group -
# then removes the state folder that named that pid if the folder was made by make_state_dir.
stop_group() {
    local pid=$1 i
    case $pid in
        '' | *[!0-9]*) die "not a process id: '$pid'" ;;
    esac
    [ "$pid" -gt 1 ] || die "refusing to stop process $pid"
    local state pgid
    if read -r state pgid < <(proc_state_pgid "$pid") && [ "$state" != Z ]; then
        # Only ever a group this script family started: its leader, carrying our marker.
        [ "$pgid" = "$pid" ] && started_here "$pid" ||
            die "process $pid is not a test server started by these scripts"
        local -a below
        mapfile -t below < <(descendants "$pid")
        signal_all TERM "$pid" "${below[@]}"
        for ((i = 0; i < 100; i++)); do
            group_alive "$pid" || any_running "${below[@]}" || break
            sleep 0.05
        done
        signal_all KILL "$pid" "${below[@]}"
    fi
    for state in "${TMPDIR:-/tmp}"/vexo-peer-*; do
        if [ -f "$state/.auto-remove" ] && [ "$(cat "$state/pid" 2>/dev/null)" = "$pid" ]; then
            rm -rf "$state"
        fi
    done
    return 0
}
