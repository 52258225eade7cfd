#!/bin/sh
# The program's front door: it opens the project its command line names, or creates a new one; it refuses
# unknown switches and bad switch values before anything starts; a file it cannot open gets one line with
# the reason, and the file stays as it was.
set -u
# Without a display the program works without a window.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sample=$2
folder=$(mktemp -d)
trap 'chmod -R u+rwX "$folder" 2>/dev/null; rm -rf "$folder"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
# Nothing of the run reaches the real home folder.
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata" VAQ_LOG_DIR="$folder/logs"
mkdir -p "$HOME"
passed=0
run() { out=$("$program" -file:run -debug:0x2004 "$@" 2>"$folder/err"); code=$?; err=$(cat "$folder/err"); }
bare() { out=$("$program" "$@" 2>"$folder/err"); code=$?; err=$(cat "$folder/err"); }
logged() { grep -rqF "$1" "$folder/logs"; }

run "$sample"
[ "$code" -eq 0 ] || fail "the sample: exit $code: $err"
printf '%s\n' "$out" | grep -qF "Opened \"$sample\" (VP10, data version 10.2.3.0)" || fail "no open reported: $out"
logged "Opened \"$sample\"" || fail "the open is not logged"
logged 'Data validation of "Project": nothing found' || fail "the sample's validation did not run or found something"
logged "Data fix:" && fail "the sample was corrected on open"
passed=$((passed + 1))

run -cpu 4 "$sample"
[ "$code" -eq 0 ] || fail "-cpu 4 with the sample: exit $code: $err"
passed=$((passed + 1))

run
[ "$code" -eq 0 ] || fail "a new project: exit $code: $err"
printf '%s\n' "$out" | grep -qx "Created a new project" || fail "no new project reported: $out"
passed=$((passed + 1))

# A start that makes no web request leaves the web client's library (libcurl and the libraries it needs) unloaded.
LD_DEBUG=files "$program" --headless >/dev/null 2>"$folder/loaded"
code=$?
[ "$code" -eq 0 ] || fail "a new project under LD_DEBUG: exit $code"
grep -q 'file=libQt6Core' "$folder/loaded" || fail "LD_DEBUG listed no library"
grep -q 'file=libcurl' "$folder/loaded" && fail "the web client's library was loaded without a web request"
passed=$((passed + 1))

# The log folder is made only when a log file is written.
rm -rf "$folder/logs"
bare "$sample"
[ "$code" -eq 0 ] || fail "the sample without a log: exit $code: $err"
[ ! -e "$folder/logs" ] || fail "the log folder was made without a log"
passed=$((passed + 1))

# Switches: exit code, the stream and the first line; a refused command line creates and logs nothing.
cp "$sample" "$folder/-x.vp10"
while IFS='|' read -r args want stream first; do
    rm -rf "$folder/logs"
    # shellcheck disable=SC2086
    (cd "$folder" && "$program" $args >"$folder/out" 2>"$folder/err"); code=$?
    [ "$code" -eq "$want" ] || fail "$args: exit $code, not $want: $(cat "$folder/err")"
    if [ "$stream" = err ]; then
        line=$(head -n 1 "$folder/err")
        case "$line" in "$first"*) ;; *) fail "$args: first line of stderr: $line";; esac
    else
        grep -q "^$(printf '%s' "$first" | sed 's/[][\\.*^$/]/\\&/g')" "$folder/out" || fail "$args: no line $first: $(cat "$folder/out")"
    fi
    if [ "$want" -ne 0 ] || [ "$first" = "Usage:" ]; then
        grep -q "Created a new project" "$folder/out" && fail "$args: a project was created"
        [ ! -e "$folder/logs" ] || fail "$args: a log folder was made"
    fi
    passed=$((passed + 1))
done <<TABLE
--help|0|out|Usage:
-h|0|out|Usage:
/help|0|out|Usage:
/?|0|out|Usage:
-zzz|2|err|Unknown option '-zzz'
--frobnicate|2|err|Unknown option '--frobnicate'
-- -x.vp10|0|out|Opened "-x.vp10"
-cpu build/x.vp10|2|err|Option '-cpu build/x.vp10' needs a number of worker threads from 2 to 31
-cpu:99|2|err|Option '-cpu:99' needs a number of worker threads from 2 to 31
-cpu 1|2|err|Option '-cpu 1' needs a number of worker threads from 2 to 31
-cpu|2|err|Option '-cpu' needs a number of worker threads from 2 to 31
-cpu:0x4|2|err|Option '-cpu:0x4' needs a number of worker threads from 2 to 31
-debug:zz|2|err|Option '-debug:zz' needs a 32-bit number
-csdepth:300|2|err|Option '-csdepth:300' needs a number from 0 to 255
/load|1|err|Option '/load' needs a file name
/dsp-dump /load x.vp10 /out|1|err|Option '/out' needs a file name
/dsp-dump|1|err|/dsp-dump needs the project: /load <file>
/load x.vp10|1|err|Batch mode needs a command: /dsp-dump
/dsp-dump /load x.vp10 /out .|1|err|Cannot write the report to ".": it is a folder
/dsp-dump /load x.vp10 y.vp10|2|err|Only one project can be opened
TABLE

# A write error on standard output fails the run; the version report ends its last line. Without a
# terminal of its own the program cannot write the report elsewhere.
"$program" --help >/dev/full 2>/dev/null && fail "--help to a full device exits 0"
detached=""
command -v setsid >/dev/null 2>&1 && detached="setsid -w"
$detached "$program" /version >/dev/full 2>"$folder/err" && fail "/version to a full device exits 0"
grep -q "^Could not write the version report" "$folder/err" || fail "/version to a full device: $(cat "$folder/err")"
"$program" /version >"$folder/out" 2>&1 || fail "/version: exit $?"
[ "$(tail -c 1 "$folder/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the version report does not end a line"
passed=$((passed + 3))

# An empty name names no project: refused before anything starts.
rm -rf "$folder/logs"
"$program" -file:run "" >"$folder/out" 2>"$folder/err"; code=$?
[ "$code" -eq 2 ] && [ "$(head -n 1 "$folder/err")" = "A project file name cannot be empty" ] || fail "an empty name: exit $code: $(cat "$folder/err")"
[ ! -s "$folder/out" ] && [ ! -e "$folder/logs" ] || fail "an empty name: something was done: $(cat "$folder/out")"
passed=$((passed + 1))

# The log options: to standard output, without a button line, with the file names the log gets.
"$program" -debughelp >"$folder/out" 2>"$folder/err"; code=$?
[ "$code" -eq 0 ] && [ ! -s "$folder/err" ] || fail "-debughelp: exit $code: $(cat "$folder/err")"
grep -q "^Help on integrated debug message output engine" "$folder/out" || fail "-debughelp: $(cat "$folder/out")"
grep -q "OK" "$folder/out" && fail "-debughelp shows a button: $(cat "$folder/out")"
grep -q "<file>-<date>-<nr>-<pid>.log" "$folder/out" || fail "-debughelp: the log file name differs: $(cat "$folder/out")"
passed=$((passed + 1))

# A log folder that cannot be made: said in one line, and the log goes to the user's private folder.
: >"$folder/home/.profile"
out=$(VAQ_LOG_DIR="$folder/home/.profile/logs" "$program" -file:fallback 2>"$folder/err"); code=$?
written=$(printf '%s\n' "$out" | sed -n 's/^Log written to //p')
[ "$code" -eq 0 ] && [ -n "$written" ] && [ -f "$written" ] || fail "a log folder that cannot be made: exit $code: $out $(cat "$folder/err")"
[ "$(cat "$folder/err")" = "The log folder $folder/home/.profile/logs cannot be used: not a directory; the log goes to $(dirname "$written")" ] ||
    fail "a log folder that cannot be made: $(cat "$folder/err")"
rm -f "$written" "$folder/home/.profile"
passed=$((passed + 1))

# Files that cannot be opened: one line with the reason, exit 1, the file as it was.
bad="$folder/bad"
mkdir -p "$bad/folder"
mkfifo "$bad/fifo"
: >"$bad/empty.vp10"
printf 'Just some text\n' >"$bad/text.vp10"
head -c 100 "$sample" >"$bad/truncated.vp10"
cp "$sample" "$bad/flipped.vp10"
printf 'X' | dd of="$bad/flipped.vp10" bs=1 seek=40 conv=notrunc 2>/dev/null
# The same damage under a renewed checksum (the trailer is the CRC-32 of the rest, big-endian; gzip
# ends with the same CRC-32, little-endian).
size=$(wc -c <"$bad/flipped.vp10")
head -c $((size - 4)) "$bad/flipped.vp10" >"$bad/damaged.vp10"
crc=$(gzip -c <"$bad/damaged.vp10" | tail -c 8 | head -c 4 | od -An -tu1)
# shellcheck disable=SC2086
(set -- $crc && for byte in "$4" "$3" "$2" "$1"; do printf "\\$(printf '%03o' "$byte")"; done) >>"$bad/damaged.vp10"
cp "$sample" "$bad/$(printf 'name\377.vp10')"
ln -s loop-b "$bad/loop-a"
ln -s loop-a "$bad/loop-b"
truncate -s 2G "$bad/zeros.vp10"
cp "$sample" "$bad/unreadable.vp10"
chmod 000 "$bad/unreadable.vp10"
before=$(ls -l --time-style=full-iso "$bad")
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    # The super-user reads any file: the unreadable one is tried as another user.
    if command -v setpriv >/dev/null 2>&1; then
        as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
        chmod 755 "$folder" "$bad"
    fi
fi
while IFS='|' read -r name reason; do
    path="$bad/$name"
    runner=""
    if [ "$name" = unreadable.vp10 ]; then
        if [ "$(id -u)" -eq 0 ] && [ -z "$as_user" ]; then continue; fi
        runner=$as_user
    fi
    rm -rf "$folder/logs"
    # shellcheck disable=SC2086
    $runner "$program" "$path" >"$folder/out" 2>"$folder/err"; code=$?
    [ "$code" -eq 1 ] || fail "$name: exit $code"
    [ "$(wc -l <"$folder/err")" -eq 1 ] || fail "$name: not one line: $(cat "$folder/err")"
    [ "$(cat "$folder/err")" = "Could not open \"$path\": $reason" ] || fail "$name: $(cat "$folder/err")"
    passed=$((passed + 1))
done <<TABLE
folder|not a regular file
fifo|not a regular file
empty.vp10|not a project file
text.vp10|not a project file
truncated.vp10|truncated
flipped.vp10|damaged (checksum)
damaged.vp10|damaged (unreadable content)
unreadable.vp10|permission denied
loop-a|too many levels of symbolic links
zeros.vp10|not a project file
missing.vp10|no such file
TABLE
# A data folder the user may not enter: said in one line, and the program goes on with its own database.
locked="$folder/locked"
mkdir -p "$locked"
printf 'x' >"$locked/HWInfo.vhi"
chmod 000 "$locked"
if [ "$(id -u)" -ne 0 ] || [ -n "$as_user" ]; then
    runner=""
    [ "$(id -u)" -eq 0 ] && runner=$as_user
    # The other user reads a copy of the sample: the checkout may lie in a folder only its owner enters.
    cp "$sample" "$folder/sample.vp10"
    chmod 644 "$folder/sample.vp10"
    # shellcheck disable=SC2086
    VAQ_DATA_DIR="$locked" $runner "$program" "$folder/sample.vp10" >"$folder/out" 2>"$folder/err"; code=$?
    [ "$code" -eq 0 ] && [ "$(wc -l <"$folder/err")" -eq 1 ] &&
        grep -q "^The hardware database could not be loaded: $locked/HWInfo.vhi: .*; the program's own is used\$" "$folder/err" ||
        fail "a data folder that may not be entered: exit $code: $(cat "$folder/err")"
    grep -q "^Hardware database: the program's own" "$folder/out" || fail "own database not named: $(cat "$folder/out")"
    passed=$((passed + 1))
fi
chmod 700 "$locked"
# A name that is not valid UTF-8: the file is there, but the name cannot be passed on; shown with its byte.
"$program" "$bad/$(printf 'name\377.vp10')" >"$folder/out" 2>"$folder/err"; code=$?
[ "$code" -eq 1 ] && [ "$(cat "$folder/err")" = "Could not open \"$bad/name\\xFF.vp10\": the file name is not valid UTF-8" ] ||
    fail "a name that is not UTF-8: exit $code: $(cat "$folder/err")"
passed=$((passed + 1))
[ "$(ls -l --time-style=full-iso "$bad")" = "$before" ] || fail "a file that failed to open was changed"
run "$bad/flipped.vp10"
logged "Could not open \"$bad/flipped.vp10\": damaged (checksum)" || fail "the failure is not logged"
# With no filter of its own a log file still has the failure and the reader's detail.
rm -rf "$folder/logs"
"$program" -file:plain "$bad/damaged.vp10" >/dev/null 2>&1
logged "Could not open \"$bad/damaged.vp10\": damaged (unreadable content)" || fail "the failure is not in a plain log"
logged "Compressed block" || fail "the reader's detail is not in a plain log"
passed=$((passed + 2))

# Batch mode: the DSP report of the sample (it has no consoles, which the report says), to standard output or a
# file; a file that cannot be opened or a report that cannot be written: one line, exit 1.
out=$("$program" /dsp-dump /load "$sample" 2>"$folder/err"); code=$?
[ "$code" -eq 0 ] && [ "$out" = "The project has no console with DSP" ] && [ ! -s "$folder/err" ] ||
    fail "dsp-dump to standard output: exit $code: $out $(cat "$folder/err")"
"$program" /dsp-dump /load "$sample" /out "$folder/report.txt" >"$folder/out" 2>"$folder/err"; code=$?
[ "$code" -eq 0 ] && [ -f "$folder/report.txt" ] && [ ! -s "$folder/out" ] || fail "dsp-dump to a file: exit $code: $(cat "$folder/err")"
"$program" /dsp-dump /load "$sample" /out "$folder/none/report.txt" >/dev/null 2>"$folder/err"; code=$?
[ "$code" -eq 1 ] && grep -q "^Cannot write the report to" "$folder/err" || fail "dsp-dump to a missing folder: exit $code: $(cat "$folder/err")"
"$program" /dsp-dump /load "$bad/text.vp10" >/dev/null 2>"$folder/err"; code=$?
[ "$code" -eq 1 ] && [ "$(cat "$folder/err")" = "Could not open \"$bad/text.vp10\": not a project file" ] || fail "dsp-dump of a text file: exit $code: $(cat "$folder/err")"
passed=$((passed + 4))

run "$sample" "$sample"
[ "$code" -eq 2 ] || fail "two paths: exit $code"
passed=$((passed + 1))
[ -z "$(ls -A "$HOME")" ] || fail "the home folder was written: $(ls -A "$HOME")"
echo "$passed passed, 0 failed"
