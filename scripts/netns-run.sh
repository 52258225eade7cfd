#!/bin/sh
# Runs a test program in a user and network namespace of its own (unshare -rn) with a fixed local network, and sets
# VAQ_TEST_NETNS=1 for it; where the system allows no such namespace it runs the program plainly. The network: lo up
# with multicast, 10.9.0.1/24 and 10.9.0.2-21 on it, the default route on lo; a veth pair vqa0/vqa1, vqa0 with the
# MAC 00:11:22:33:44:55, 10.9.1.1/24 on vqa0 and 10.9.1.2/24 on vqa1.
# Usage: netns-run.sh <program> [args]
set -eu
if [ "${VAQ_NETNS_INSIDE:-}" = 1 ]; then
  unset VAQ_NETNS_INSIDE
  ip link set lo up
  ip link set lo multicast on
  i=1
  while [ "$i" -le 21 ]; do
    ip addr add "10.9.0.$i/24" dev lo
    i=$((i + 1))
  done
  ip route add default dev lo
  ip link add vqa0 type veth peer name vqa1
  ip link set vqa0 address 00:11:22:33:44:55
  ip addr add 10.9.1.1/24 dev vqa0
  ip addr add 10.9.1.2/24 dev vqa1
  ip link set vqa0 up
  ip link set vqa1 up
  VAQ_TEST_NETNS=1
  export VAQ_TEST_NETNS
  exec "$@"
fi
if command -v unshare > /dev/null 2>&1 && command -v ip > /dev/null 2>&1 && unshare -rn true 2> /dev/null; then
  VAQ_NETNS_INSIDE=1 exec unshare -rn sh "$0" "$@"
fi
exec "$@"
