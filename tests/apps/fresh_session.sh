#!/bin/sh
# Runs a desktop program test as a new machine would: no session bus, no
# runtime folder, no display but the one the test starts, an empty home and
# the default locale, whatever the developer's desktop has set. A test that
# leans on something of that desktop (a bus, a theme, a font or a setting
# under the home) fails here as on a fresh machine.
#
#   fresh_session.sh [NAME=VALUE ...] <command> [arguments]
#
# Of the caller's environment only PATH and the sanitizers' options pass; the
# NAME=VALUE pairs are the test's own and come last, so they win. The session
# bus is pointed nowhere: unset, libdbus would start one, or where it cannot,
# leak what it read. HOME is a new folder under /tmp, removed afterwards, with
# a short path: fontconfig leaks a block when HOME is longer than about 80
# characters.
set -eu
home=$(mktemp -d /tmp/zelto-home-XXXXXX)
trap 'rm -rf "$home"' EXIT
env -i \
    PATH="$PATH" \
    HOME="$home" \
    LANG=C.UTF-8 \
    ${ASAN_OPTIONS+"ASAN_OPTIONS=$ASAN_OPTIONS"} \
    ${LSAN_OPTIONS+"LSAN_OPTIONS=$LSAN_OPTIONS"} \
    ${UBSAN_OPTIONS+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    "$@"
