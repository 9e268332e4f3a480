#!/usr/bin/env bash
# scripts/install-deps in a sandbox: apt-get, dpkg-query, sudo and id are stubs on the PATH and
# the policy file lies in a scratch folder, so nothing is installed or removed on the machine.
# Each case checks the exit status, what apt-get was asked and what became of the policy file.
set -uo pipefail
script=${1:?usage: tst_install_deps.sh PATH-TO-install-deps}
failures=0

fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

make_stubs() {
    local bin=$1
    mkdir -p "$bin"
    # Every package installed when STUB_INSTALLED is set, none otherwise.
    cat >"$bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[[ -n ${STUB_INSTALLED:-} ]] && printf 'install ok installed'
exit 0
STUB
    # Logs its arguments and, at install, whether services were held off by the policy file.
    cat >"$bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_LOG"
if [[ $* == *install* ]]; then
    if [[ -x $VEXO_POLICY_RC_D ]] && grep -q 'exit 101' "$VEXO_POLICY_RC_D"; then
        echo "policy held" >>"$STUB_LOG"
    fi
    exit "${STUB_INSTALL_STATUS:-0}"
fi
exit 0
STUB
    printf '#!/usr/bin/env bash\nexec "$@"\n' >"$bin/sudo"
    printf '#!/usr/bin/env bash\necho 1000\n' >"$bin/id"
    chmod +x "$bin"/*
}

# run_case NAME POLICY-BEFORE(none|foreign) INSTALLED(0|1) INSTALL-STATUS WANT-STATUS
run_case() {
    case_name=$1
    local policy_before=$2 installed=$3 install_status=$4 want_status=$5
    local dir
    dir=$(mktemp -d)
    make_stubs "$dir/bin"
    local policy=$dir/policy-rc.d log=$dir/log
    : >"$log"
    if [[ $policy_before == foreign ]]; then
        printf '#!/bin/sh\nexit 0\n' >"$policy"
        chmod +x "$policy"
    fi
    local status=0
    PATH="$dir/bin:$PATH" VEXO_POLICY_RC_D=$policy STUB_LOG=$log \
        STUB_INSTALLED=$([[ $installed == 1 ]] && echo 1) STUB_INSTALL_STATUS=$install_status \
        "$script" >"$dir/out" 2>&1 || status=$?
    [[ $status -eq $want_status ]] || fail "exit status $status, expected $want_status"

    if [[ $installed == 1 ]]; then
        [[ ! -s $log ]] || fail "apt-get ran although nothing was missing"
    else
        grep -q '^apt-get update' "$log" || fail "no apt-get update"
        grep -q '^apt-get install .*qt6-base-dev' "$log" || fail "missing packages not installed"
        if [[ $policy_before == none ]]; then
            grep -q '^policy held' "$log" || fail "services were not held off during install"
        fi
    fi
    if [[ $policy_before == foreign ]]; then
        grep -q 'exit 0' "$policy" 2>/dev/null || fail "the existing policy file was changed"
    else
        [[ ! -e $policy ]] || fail "our policy file was left behind"
    fi
    rm -rf "$dir"
}

run_case "policy file already there" foreign 0 0 0
run_case "policy file made and removed" none 0 0 0
run_case "install fails, policy file removed" none 0 100 100
run_case "install fails, policy file already there" foreign 0 100 100
run_case "nothing missing" none 1 0 0

# Another list file as the argument (the Windows build's): its packages are the ones asked for.
case_name="list file given"
dir=$(mktemp -d)
make_stubs "$dir/bin"
printf '# a comment\nmingw-stub-package\n\nwine-stub-package\n' >"$dir/list.txt"
PATH="$dir/bin:$PATH" VEXO_POLICY_RC_D=$dir/policy-rc.d STUB_LOG=$dir/log STUB_INSTALLED= \
    "$script" "$dir/list.txt" >"$dir/out" 2>&1 || fail "exit status $?"
grep -q '^apt-get install .* mingw-stub-package wine-stub-package$' "$dir/log" ||
    fail "the list's packages were not installed: $(cat "$dir/log")"
grep -q 'qt6-base-dev' "$dir/log" && fail "packages.txt was read instead of the list"
rm -rf "$dir"

if [[ $failures -gt 0 ]]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"
