#!/bin/sh
# Runs one test program for CTest: all its tests (or those of the gtest filter) in one process, in a
# shuffled order, repeated. The seed is printed first, so a failing order can be run again.
# Usage: run_gtest.sh <program> <repeat> [<gtest filter>]
program=$1
repeat=${2:-1}
filter=${3:-}
seed=$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))
echo "Order: $program --gtest_shuffle --gtest_random_seed=$seed --gtest_repeat=$repeat${filter:+ --gtest_filter='$filter'}"
cd "$(dirname "$program")" || exit 1
if [ -n "$filter" ]; then
  exec "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat" --gtest_brief=1 \
    --gtest_filter="$filter"
fi
exec "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat="$repeat" --gtest_brief=1
