# Sourced by the script tests that run the real program: failure counting, a work folder,
# and the program under test (its process id in app_pid), all ended on exit.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
note() { echo "-- $*"; }
# Running and not yet a zombie: kill -0 would also answer for a child that has ended.
alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)
    [ -n "$state" ] && [ "$state" != Z ]
}

work=$(mktemp -d)
app_pid=""
# Ends the program under test, if it still runs, at once.
end_program() {
    [ -n "$app_pid" ] || return 0
    kill -KILL "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
}
cleanup() {
    end_program
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for_exit [SECONDS]: waits up to SECONDS (5) for the program to end: true with its
# status in ended_status, false while it still runs.
wait_for_exit() {
    ended_status=""
    for _ in $(seq $((${1:-5} * 10))); do
        if ! alive "$app_pid"; then
            wait "$app_pid"
            ended_status=$?
            app_pid=""
            return 0
        fi
        sleep 0.1
    done
    return 1
}
