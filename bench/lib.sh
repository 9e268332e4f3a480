# Shared by every bench/**/run script, so they all take the same options and report the same
# way. Source it, then call bench_options "$@".
#
#   --build DIR   the build folder (default: $VEXO_BUILD_DIR, else build/ as scripts/build makes)
#   --runs N      repetitions, for the benchmarks that repeat (each has its own default)
#   --help        the script's usage (its header comment)
#
# Each headline figure is also printed as one line
#   RESULT<TAB>benchmark<TAB>case<TAB>value<TAB>unit
# which bench/run gathers into one table; everything else is the benchmark's own report.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=${VEXO_BUILD_DIR:-$bench_root/build}
bench_runs=

bench_usage() {
    sed -n '2,/^$/{s/^# \{0,1\}//;p}' "$0" >&2
}

# bench_options "$@": reads the shared options; the rest is left in bench_args.
bench_options() {
    bench_args=()
    while (($#)); do
        case $1 in
        --build) bench_build=$(cd "$2" && pwd); shift 2 ;;
        --build=*) bench_build=$(cd "${1#*=}" && pwd); shift ;;
        --runs) bench_runs=$2; shift 2 ;;
        --runs=*) bench_runs=${1#*=}; shift ;;
        -h | --help) bench_usage; exit 0 ;;
        *) bench_args+=("$1"); shift ;;
        esac
    done
}

# bench_require FILE...: each must be an executable of the build.
bench_require() {
    local file
    for file in "$@"; do
        [[ -x $file ]] || { echo "missing: $file (build first: scripts/build)" >&2; exit 2; }
    done
}

# bench_result BENCHMARK CASE VALUE UNIT
bench_result() {
    printf 'RESULT\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4"
}
