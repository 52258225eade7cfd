#!/bin/sh
# Hardware definitions of one's own: a database file imported with hwdb_import into the data folder is the one the
# program loads and names; a file there that fails to load is named with the reason, and the program goes on
# with its own database.
set -u
# Without a display the program works without a window.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
program=$1
import=$2
definitions=$3
sample=$4
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata" VAQ_LOG_DIR="$folder/logs"
mkdir -p "$HOME" "$VAQ_DATA_DIR"
passed=0

# A changed copy of the sample definitions: another data set version.
cp -R "$definitions" "$folder/definitions"
rm -rf "$folder/definitions/reference"
sed -i 's/<INFO Version="0x01000000">/<INFO Version="0x01000100">/' "$folder/definitions/master.xml"
grep -q 'Version="0x01000100"' "$folder/definitions/master.xml" || fail "the definitions have no version to change"
"$import" "$folder/definitions" "$VAQ_DATA_DIR/HWInfo.vhi" >"$folder/import.out" 2>&1 || fail "import: $(cat "$folder/import.out")"

out=$("$program" "$sample" 2>"$folder/err"); code=$?
[ "$code" -eq 0 ] || fail "the sample with the own database: exit $code: $(cat "$folder/err")"
printf '%s\n' "$out" | grep -qxF "Hardware database: $VAQ_DATA_DIR/HWInfo.vhi (data set 1.0.1.0)" || fail "own database not named: $out"
printf '%s\n' "$out" | grep -qF "Opened \"$sample\"" || fail "the sample was not opened: $out"
[ ! -s "$folder/err" ] || fail "messages on stderr: $(cat "$folder/err")"
passed=$((passed + 1))

# A damaged file: one line with the reason, and the program's own database.
printf 'not a database' >"$VAQ_DATA_DIR/HWInfo.vhi"
out=$("$program" "$sample" 2>"$folder/err"); code=$?
[ "$code" -eq 0 ] || fail "the sample with a damaged database file: exit $code: $(cat "$folder/err")"
[ "$(wc -l <"$folder/err")" -eq 1 ] || fail "not one line: $(cat "$folder/err")"
grep -qF "The hardware database could not be loaded: $VAQ_DATA_DIR/HWInfo.vhi: " "$folder/err" || fail "no reason: $(cat "$folder/err")"
printf '%s\n' "$out" | grep -q "^Hardware database: the program's own (data set " || fail "own database not named: $out"
printf '%s\n' "$out" | grep -qF "Opened \"$sample\"" || fail "the sample was not opened: $out"
passed=$((passed + 1))

# No file: the program's own, without a word on stderr.
rm -f "$VAQ_DATA_DIR/HWInfo.vhi"
out=$("$program" "$sample" 2>"$folder/err"); code=$?
[ "$code" -eq 0 ] && [ ! -s "$folder/err" ] || fail "no database file: exit $code: $(cat "$folder/err")"
printf '%s\n' "$out" | grep -q "^Hardware database: the program's own" || fail "own database not named: $out"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
