#!/usr/bin/env bash
# `cmake --install` puts the binary (never its test build) and the man page
# under the prefix, and what --help says agrees with the man page: the same
# options, the drive variables and the exit statuses.
set -euo pipefail
bin=$(readlink -f "$1")
build=$(dirname "$bin")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/rwgedcom" ] || fail "no binary under the prefix"
[ "$(ls "$prefix/bin")" = rwgedcom ] || fail "more than rwgedcom installed: $(ls "$prefix/bin")"
man="$prefix/share/man/man1/rwgedcom.1"
[ -f "$man" ] || fail "no man page under the prefix"

help=$("$prefix/bin/rwgedcom" --help)
version=$("$prefix/bin/rwgedcom" --version)
grep -q '^\.TH RWGEDCOM 1 .*"rwgedcom '"${version#rwgedcom }"'"' "$man" || fail "man page is not of version $version"
for word in RWGEDCOM_DRIVE_ '0 ' '1 ' '2 '; do
  grep -qF -- "$word" <<<"$help" || fail "--help does not mention '$word'"
done
for option in --help --version; do
  grep -qF -- "\\-\\-${option#--}" "$man" || fail "man page does not document $option"
done
grep -qF 'RWGEDCOM_DRIVE_A' "$man" || fail "man page does not document the drive variables"
for status in 0 1 2; do
  grep -qx "\\.B $status" "$man" || fail "man page does not give exit status $status"
done
set +e
"$prefix/bin/rwgedcom" --frobnicate 2>/dev/null
[ $? -eq 2 ] || fail "an unknown argument does not give status 2"
echo "install: ok"
