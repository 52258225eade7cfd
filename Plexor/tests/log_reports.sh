#!/bin/sh
# The program's report of its log: a written log is named, an empty "-file:" base writes none and fails.
set -u
# Without a display the program works without a window.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# The program starts its services and a new project: nothing of that reaches the real home folder.
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata"

out=$(VAQ_LOG_DIR="$folder" "$program" -file:trace -debug:0x105 2>&1) || fail "a log with a name: exit $?"
path=$(printf '%s\n' "$out" | sed -n 's/^Log written to //p')
[ -n "$path" ] && [ -s "$path" ] || fail "no written log reported: $out"

rm -rf "$folder"/*
out=$(VAQ_LOG_DIR="$folder" "$program" -file: -debug:0x105 2>&1) && fail "an empty -file: base exits 0"
printf '%s\n' "$out" | grep -q "names no file" || fail "no reason given: $out"
printf '%s\n' "$out" | grep -q "Log written to" && fail "a log is claimed: $out"
[ -z "$(ls -A "$folder")" ] || fail "a file was written: $(ls -A "$folder")"
echo "2 passed, 0 failed"
