#!/bin/sh
# The program's side outputs never land in a file that is not theirs: the debugger output
# (VAQ_DEBUG_OUTPUT) refuses a project, a link and a read-only file and says so, and the sample
# writer refuses a name that is no regular file's; a full standard output is said as such.
set -u
# Without a display the program works without a window.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM VAQ_DEBUG_OUTPUT
program=$1
make_sample=$2
sample=$3
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
failed=0
passed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
# The program starts its services and a project: nothing of that reaches the real home folder.
export HOME="$folder/home" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data" XDG_CONFIG_HOME="$folder/config"
export VAQ_SETTINGS_DIR="$folder/settings" VAQ_DATA_DIR="$folder/vaqdata" VAQ_LOG_DIR="$folder/logs"

cp "$sample" p.vp10
echo "plain" > plain.txt
ln -s plain.txt link.txt
echo "kept" > readonly.txt
chmod 0444 readonly.txt

# A file of its own gets the debugger output.
VAQ_DEBUG_OUTPUT="$folder/debug.txt" "$program" p.vp10 -debug:0x105 > out.txt 2> err.txt
code=$?
if [ "$code" -eq 0 ] && [ -s debug.txt ] && ! grep -q VAQ_DEBUG_OUTPUT err.txt; then
  passed=$((passed + 1))
else
  fail "a new debug file: exit $code, $(cat err.txt)"
fi

# The project it opens, a link and a read-only file are refused: one line, the file as it was,
# and the project opens.
# name | reason
while IFS='|' read -r name reason; do
  before=$(ls -l "$name"; cat "$name" | cksum)
  plain=$(cksum < plain.txt)
  VAQ_DEBUG_OUTPUT="$folder/$name" "$program" p.vp10 -debug:0x105 > out.txt 2> err.txt
  code=$?
  if [ "$code" -ne 0 ]; then
    fail "$name: exit $code, $(cat err.txt)"
  elif [ "$(grep -c VAQ_DEBUG_OUTPUT err.txt)" -ne 1 ] || ! grep -q "$name: $reason" err.txt; then
    fail "$name: not said in one line with '$reason': $(cat err.txt)"
  elif [ "$(ls -l "$name"; cat "$name" | cksum)" != "$before" ] || [ "$(cksum < plain.txt)" != "$plain" ]; then
    fail "$name: the file was written"
  elif ! grep -q '^Opened "p.vp10"' out.txt; then
    fail "$name: the project did not open: $(cat out.txt)"
  else
    passed=$((passed + 1))
  fi
done <<'CASES'
p.vp10|one of the program's own files
link.txt|a symbolic link
readonly.txt|a read-only file
CASES

# The sample writer refuses a FIFO and a folder and puts nothing beside them.
mkfifo fifo
mkdir folder
for name in fifo folder; do
  "$make_sample" "$folder/$name" 2> err.txt
  code=$?
  if [ "$code" -eq 1 ] && grep -q "could not be written to \"$folder/$name\": it is" err.txt &&
     [ -z "$(ls -A folder)" ] && [ ! -e "$name.vp9" ] && [ ! -e ".$name.vp9.lock" ] && [ ! -e Backup ]; then
    passed=$((passed + 1))
  else
    fail "make_sample_project $name: exit $code, $(ls -A), $(cat err.txt)"
  fi
done

# A report to a full standard output says so.
if [ -w /dev/full ]; then
  cp "$sample" q.vp10
  "$program" /dsp-dump /load q.vp10 > /dev/full 2> err.txt
  code=$?
  if [ "$code" -eq 1 ] && [ "$(wc -l < err.txt)" -eq 1 ] && grep -q "no space left on device" err.txt; then
    passed=$((passed + 1))
  else
    fail "a report to a full disk: exit $code, $(cat err.txt)"
  fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
