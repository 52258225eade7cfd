#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Safe to run again.
# "setup.sh fuzz" also installs Debian's clang (14 on Debian 12) with its libFuzzer and sanitizer
# run-times, for the fuzz build.
set -euo pipefail
packages=(
  build-essential g++ cmake ninja-build ccache pkg-config clang-format lld
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libpugixml-dev libpcre2-dev
  libcurl4-openssl-dev libssl-dev libjsoncpp-dev
  libargon2-dev xxd
  libpng-dev libjpeg62-turbo-dev
  qt6-base-dev fonts-dejavu-core
  liblua5.3-dev
  # The hardware fitter's device graph is rendered by the layout tool dot (at run time only).
  graphviz
  # The network tests' own namespace (scripts/netns-run.sh): ip and unshare.
  iproute2 util-linux
  # The printing tests read the PDF files the program writes (pdfinfo, pdftotext -bbox); tests only.
  poppler-utils
)
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
