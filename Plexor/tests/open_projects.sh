#!/bin/sh
# The program opens the project its command line names, or creates a new one, and tells why an open failed.
set -u
program=$1
sample=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# Nothing of the run reaches the real home folder.
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata" VAQ_LOG_DIR="$folder/logs"
mkdir -p "$HOME"
passed=0
run() { out=$("$program" -file:run -debug:0x2004 "$@" 2>"$folder/err"); code=$?; err=$(cat "$folder/err"); }
logged() { grep -rqF "$1" "$folder/logs"; }

run "$sample"
[ "$code" -eq 0 ] || fail "the sample: exit $code: $err"
printf '%s\n' "$out" | grep -qF "Opened \"$sample\" (VP10, data version 10.2.3.0)" || fail "no open reported: $out"
logged "Opened \"$sample\"" || fail "the open is not logged"
passed=$((passed + 1))

run -cpu 4 "$sample"
[ "$code" -eq 0 ] || fail "-cpu 4 with the sample: exit $code: $err"
passed=$((passed + 1))

run
[ "$code" -eq 0 ] || fail "a new project: exit $code: $err"
printf '%s\n' "$out" | grep -qx "Created a new project" || fail "no new project reported: $out"
passed=$((passed + 1))

cp "$sample" "$folder/damaged.vp10"
printf 'XXXX' | dd of="$folder/damaged.vp10" bs=1 seek=40 conv=notrunc 2>/dev/null
printf 'Just some text\n' >"$folder/text.vp10"
for bad in "$folder/missing.vp10" "$folder/damaged.vp10" "$folder/text.vp10"; do
    rm -rf "$folder/logs"
    run "$bad"
    [ "$code" -eq 1 ] || fail "$bad: exit $code"
    printf '%s\n' "$err" | grep -qF "Could not open \"$bad\": " || fail "$bad: no reason on stderr: $err"
    logged "Could not open \"$bad\": " || fail "$bad: the failure is not logged"
    passed=$((passed + 1))
done

for batch in /help -h "/?" /dsp-dump; do
    run "$batch"
    [ "$code" -eq 2 ] || fail "$batch: exit $code"
    printf '%s\n' "$err" | grep -qF "Batch mode is not available yet" || fail "$batch: $err"
done
run "$sample" "$sample"
[ "$code" -eq 2 ] || fail "two paths: exit $code"
passed=$((passed + 1))
[ -z "$(ls -A "$HOME")" ] || fail "the home folder was written: $(ls -A "$HOME")"
echo "$passed passed, 0 failed"
