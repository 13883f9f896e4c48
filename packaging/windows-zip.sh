#!/usr/bin/env bash
# packaging/windows-zip.sh BUILD: puts rwgedcom-windows.zip in BUILD, the
# folder of the Windows build, with BUILD/rwgedcom.exe, the README as
# README.txt and the manual page as rwgedcom.txt, the texts with Windows line
# ends. Needs python3 (for the zip) and groff (for the manual page).
set -euo pipefail
build=$1
root=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$build/rwgedcom.exe" ] || { echo "windows-zip: no $build/rwgedcom.exe" >&2; exit 1; }
stage="$build/zip"
rm -rf "$stage"
mkdir -p "$stage/rwgedcom"
cp "$build/rwgedcom.exe" "$stage/rwgedcom/"
sed 's/$/\r/' "$root/README.md" >"$stage/rwgedcom/README.txt"
# The manual page as plain text: no bold or underline by overstriking.
groff -man -Tascii -P-cbou "$root/doc/rwgedcom.1" | sed 's/$/\r/' >"$stage/rwgedcom/rwgedcom.txt"
rm -f "$build/rwgedcom-windows.zip"
(cd "$stage" && python3 -m zipfile -c "$(cd .. && pwd)/rwgedcom-windows.zip" rwgedcom)
rm -rf "$stage"
echo "windows-zip: $build/rwgedcom-windows.zip"
