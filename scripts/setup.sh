#!/bin/sh
# Installs the Debian packages Zorbrix needs to build, test and run.
# Safe to run again: packages already present are skipped.
set -eu

PACKAGES="
cmake g++ ninja-build pkg-config
libsdl2-dev libfreetype-dev libfontconfig1-dev fonts-liberation2
libjpeg62-turbo-dev libpng-dev zlib1g-dev
libgtest-dev libgmock-dev libbenchmark-dev
xvfb x11-utils libx11-dev imagemagick xdotool clang-format
clang libclang-rt-14-dev lld
libfluidsynth-dev timgm6mb-soundfont
libcurl4-openssl-dev libsqlite3-dev libcpp-httplib-dev libsodium-dev libpq-dev postgresql
chromium wrk curl
"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi
