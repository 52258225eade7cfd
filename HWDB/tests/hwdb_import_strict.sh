#!/bin/sh
# hwdb_import as a user meets it: a clean set is written; each single mistake fails the run with its file and line
# and writes nothing; --allow-warnings writes all the same; a missing or unwritable output or reference place is named.
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failed=0
passed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

# A minimal valid set in the folder $1; the sed expression $2 puts one mistake into it.
make_set() {
  mkdir -p "$1"
  cat > "$1/master.xml" <<'XML'
<HARDWARE>
  <INFO Version="0x08010000">Strict import</INFO>
  <DEFINE type="PartType" Name="Core" Value="10"/>
  <DEFINE type="PartType" Name="Fader" Value="20"/>
  <include>parts.xml</include>
</HARDWARE>
XML
  cat > "$1/parts.xml" <<'XML'
<PARTLIST>
  <PART typeid="$Core" name="Core"><FUNCTIONBLOCK ID="0" NAME="Main"/></PART>
  <PART typeid="$Fader" name="Fader"><FUNCTIONBLOCK ID="0" NAME="Main"/></PART>
</PARTLIST>
XML
  if [ -n "$2" ]; then
    for file in "$1"/*.xml; do
      sed -i "$2" "$file"
    done
  fi
}

make_set clean ""
if "$tool" clean out.vhi 2> err.txt && [ -s out.vhi ] && [ ! -s err.txt ]; then
  passed=$((passed + 1))
else
  fail "the clean set: $(cat err.txt)"
fi

# name | mistake (sed) | where it is | text of the message
while IFS='|' read -r name mistake where text; do
  make_set "$name" "$mistake"
  rm -f out.vhi
  "$tool" "$name" out.vhi 2> err.txt
  code=$?
  if [ "$code" -ne 1 ]; then
    fail "$name: exit $code"
  elif [ -e out.vhi ]; then
    fail "$name: the output was written"
  elif ! grep -q "$where.*$text" err.txt; then
    fail "$name: no message at $where with '$text': $(cat err.txt)"
  elif ! grep -q "not written" err.txt; then
    fail "$name: the end of the run is not told: $(cat err.txt)"
  elif [ "$(grep -c "^File " err.txt)" -ne 1 ]; then
    fail "$name: not one message: $(cat err.txt)"
  elif [ -n "$(awk 'length > 300' err.txt)" ]; then
    fail "$name: a message line is too long: $(cat err.txt)"
  else
    passed=$((passed + 1))
  fi
  if "$tool" "$name" out.vhi --allow-warnings 2> err.txt && [ -s out.vhi ] && grep -q "$where.*$text" err.txt; then
    passed=$((passed + 1))
  else
    fail "$name with --allow-warnings: $(cat err.txt)"
  fi
done <<'CASES'
undefined define|s/name="Fader"/name="Fader" class="$NoSuchDefine"/|parts.xml:3 |NoSuchDefine
same type id|s/typeid="$Fader"/typeid="$Core"/|parts.xml:3 |TypeID 10 is defined more than once
unknown attribute|s/name="Core"/nmae="Core"/|parts.xml:2 |unknown attribute 'nmae'
version not a number|s/Version="0x08010000"/Version="banana"/|master.xml:2 |banana
part without typeid|s/typeid="$Fader" name="Fader"/name="Fader" class="1"/|parts.xml:3 |requires the attribute 'typeid'
class without classname|s#<include>#<XMLCLASS blockfilterflags="1"/><include>#|master.xml:5 |requires the attribute 'classname'
CASES

# A missing output folder is named and not made.
"$tool" clean missing/deeper/out.vhi 2> err.txt
code=$?
if [ "$code" -eq 1 ] && grep -q "does not exist: missing/deeper" err.txt && [ ! -e missing ]; then
  passed=$((passed + 1))
else
  fail "a missing output folder: exit $code, $(cat err.txt)"
fi

# A write that fails names its reason; paths appear as given.
mkdir -p taken/out.vhi
"$tool" clean taken/out.vhi 2> err.txt
code=$?
if [ "$code" -eq 1 ] && grep -q "could not write taken/out.vhi: .*folder" err.txt; then
  passed=$((passed + 1))
else
  fail "an output that cannot be written: exit $code, $(cat err.txt)"
fi

# The output never replaces an input, what is no regular file, or a read-only file: one line, exit 1,
# the target as it was.
mkfifo fifo.vhi
ln -s out.vhi link.vhi
echo kept > readonly.vhi
chmod 0444 readonly.vhi
for target in clean/master.xml fifo.vhi link.vhi readonly.vhi; do
  before=$(ls -l "$target")
  "$tool" clean "$target" 2> err.txt
  code=$?
  if [ "$code" -eq 1 ] && [ "$(wc -l < err.txt)" -eq 1 ] && grep -q "could not write $target: " err.txt &&
     [ "$(ls -l "$target")" = "$before" ]; then
    passed=$((passed + 1))
  else
    fail "the output $target: exit $code, $(cat err.txt)"
  fi
done

# The reference files: written beside a clean import; what may not be replaced at a reference name fails the
# run up front with the output's message (one line, exit 1, nothing written, the name as it was).
mkdir ref
if "$tool" clean ref.vhi --reference ref 2> err.txt && [ -s ref.vhi ] && [ -s ref/classdef_testing.json ] &&
   [ -s ref/Parts_testing.json ] && [ ! -s err.txt ]; then
  passed=$((passed + 1))
else
  fail "the reference files of a clean set: $(ls ref), $(cat err.txt)"
fi
for kind in fifo link folder readonly; do
  rm -rf ref ref.vhi
  mkdir ref
  target=ref/Parts_testing.json
  case $kind in
    fifo) mkfifo "$target" ;;
    link) echo kept > kept.json; ln -s ../kept.json "$target" ;;
    folder) mkdir "$target" ;;
    readonly) echo kept > "$target"; chmod 0444 "$target" ;;
  esac
  before=$(ls -ld "$target")
  "$tool" clean ref.vhi --reference ref 2> err.txt
  code=$?
  if [ "$code" -eq 1 ] && [ "$(wc -l < err.txt)" -eq 1 ] && grep -q "could not write $target: " err.txt &&
     [ "$(ls -ld "$target")" = "$before" ] && [ ! -e ref.vhi ] && [ ! -e ref/classdef_testing.json ]; then
    passed=$((passed + 1))
  else
    fail "a reference file at a $kind: exit $code, $(ls -l ref), $(cat err.txt)"
  fi
done
rm -rf ref kept.json ref.vhi

# A master.xml that is no file is said as such, not as missing.
for kind in fifo folder; do
  mkdir odd
  case $kind in
    fifo) mkfifo odd/master.xml ;;
    folder) mkdir odd/master.xml ;;
  esac
  "$tool" odd odd.vhi 2> err.txt
  code=$?
  if [ "$code" -eq 1 ] && grep -qi "odd/master.xml: it is a $kind, not a regular file" err.txt &&
     ! grep -q "does not exist" err.txt && [ ! -e odd.vhi ]; then
    passed=$((passed + 1))
  else
    fail "a master.xml that is a $kind: exit $code, $(cat err.txt)"
  fi
  rm -rf odd
done

# Elements nested far deeper than the import allows: no crash, exit 1, no temporary folder left.
mkdir deep tmp
awk 'BEGIN { printf "<HARDWARE>"; for (i = 0; i < 200000; i++) printf "<a>"; for (i = 0; i < 200000; i++) printf "</a>"; print "</HARDWARE>" }' > deep/master.xml
TMPDIR="$work/tmp" "$tool" deep deep.vhi 2> err.txt
code=$?
if [ "$code" -eq 1 ] && grep -q "nested deeper than" err.txt && [ -z "$(ls tmp)" ] && [ ! -e deep.vhi ]; then
  passed=$((passed + 1))
else
  fail "a deep element: exit $code, $(ls tmp), $(cat err.txt)"
fi

# A missing set ends in a named state.
"$tool" nothing out2.vhi 2> err.txt
code=$?
if [ "$code" -eq 1 ] && grep -q "nothing/master.xml" err.txt && grep -q "(hisFileMissing)" err.txt && [ ! -e out2.vhi ]; then
  passed=$((passed + 1))
else
  fail "a missing set: exit $code, $(cat err.txt)"
fi

# Wrong use gives the usage on standard error; the usage asked for goes to standard output.
"$tool" clean > out.txt 2> err.txt
code=$?
if [ "$code" -eq 2 ] && grep -q "^usage: hwdb_import" err.txt && [ ! -s out.txt ]; then
  passed=$((passed + 1))
else
  fail "a missing argument: exit $code"
fi
for help in --help -h; do
  "$tool" "$help" > out.txt 2> err.txt
  code=$?
  if [ "$code" -eq 0 ] && grep -q "^usage: hwdb_import" out.txt && [ ! -s err.txt ]; then
    passed=$((passed + 1))
  else
    fail "$help: exit $code, $(cat err.txt)"
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
