#!/bin/sh
# The program's choice between the window and the headless run, and its window mode off-screen: the start project,
# the window shown, and the end on SIGTERM.
set -u
program=$1
sample=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata" VAQ_LOG_DIR="$folder/logs"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# No display: the headless line.
out=$("$program" "$sample" 2>&1) || fail "headless: exit $?: $out"
printf '%s\n' "$out" | grep -q '^Opened "' || fail "headless: no open line: $out"
# "--headless" with a display named: headless, nothing of Qt started.
out=$(DISPLAY=:0 "$program" --headless "$sample" 2>&1) || fail "--headless: exit $?: $out"
printf '%s\n' "$out" | grep -q '^Opened "' || fail "--headless: no open line: $out"
# A batch switch with a display: the batch run.
out=$(DISPLAY=:0 "$program" /dsp-dump /load "$sample" /out "$folder/dsp.txt" 2>&1) || fail "batch: exit $?: $out"
[ -s "$folder/dsp.txt" ] || fail "batch: no report: $out"
# A display that cannot be opened: one line, exit 1.
out=$(DISPLAY=:4242 "$program" "$sample" 2>&1)
code=$?
[ "$code" -eq 1 ] || fail "unreachable display: exit $code: $out"
printf '%s\n' "$out" | grep -q '^Cannot open the display: .*; start with --headless to work without a window$' ||
    fail "unreachable display: no line: $out"
[ ! -e "$folder/logs" ] || [ -z "$(ls -A "$folder/logs")" ] || fail "unreachable display: a log was made"

# The window off-screen: the project opens, the window is shown, SIGTERM closes it and the program ends with 0.
QT_QPA_PLATFORM=offscreen "$program" -debug:0x105 -file:window "$sample" >"$folder/out.txt" 2>&1 &
pid=$!
tries=0
until grep -q '^Opened "' "$folder/out.txt"; do
    kill -0 "$pid" 2>/dev/null || fail "window: ended early: $(cat "$folder/out.txt")"
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { kill -KILL "$pid"; fail "window: no open line"; }
    sleep 0.1
done
kill -TERM "$pid"
tries=0
while kill -0 "$pid" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || { kill -KILL "$pid"; fail "window: still running 10 s after SIGTERM"; }
    sleep 0.1
done
wait "$pid" || fail "window: exit $?: $(cat "$folder/out.txt")"
log=$(sed -n 's/^Log written to //p' "$folder/out.txt")
[ -n "$log" ] && grep -q 'TPXMainForm::FormShow - Bring to front done\.' "$log" || fail "window: not shown: $(cat "$folder/out.txt")"
echo "window mode: fine"
