#!/bin/sh
# The program's front door: it opens the project its command line names, or creates a new one; it refuses
# unknown switches and bad switch values before anything starts; a file it cannot open gets one line with
# the reason, and the file stays as it was.
set -u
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

# A write error on standard output fails the run.
"$program" --help >/dev/full 2>/dev/null && fail "--help to a full device exits 0"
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
unreadable.vp10|permission denied
loop-a|too many levels of symbolic links
zeros.vp10|not a project file
missing.vp10|The file does not exist
TABLE
[ "$(ls -l --time-style=full-iso "$bad")" = "$before" ] || fail "a file that failed to open was changed"
run "$bad/flipped.vp10"
logged "Could not open \"$bad/flipped.vp10\": damaged (checksum)" || fail "the failure is not logged"
passed=$((passed + 1))

# Batch mode: the DSP report of the sample (it has no consoles, so the report is empty), to standard output or a
# file; a file that cannot be opened or a report that cannot be written: one line, exit 1.
out=$("$program" /dsp-dump /load "$sample" 2>"$folder/err"); code=$?
[ "$code" -eq 0 ] && [ -z "$out" ] && [ ! -s "$folder/err" ] || fail "dsp-dump to standard output: exit $code: $out $(cat "$folder/err")"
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
