#!/usr/bin/env bash
# Makes examples/database: the Hartley family (hartley-paf21.ged) imported
# into an empty Rootwell database by the real program, with the answers a
# person would type. The program runs inside the new directory, so the note
# files it writes there are referred to by plain names such as F1N1.TXT.
#
#   examples/make-database.sh [path to rwgedcom]
#
# The binary defaults to $RWGEDCOM, else build/rwgedcom of this repository.
# An existing examples/database is replaced only when the import succeeded.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-${RWGEDCOM:-$here/../build/rwgedcom}}
[ -x "$bin" ] || { echo "make-database: no rwgedcom at $bin (build it first: make build)" >&2; exit 1; }
bin=$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")

new="$here/database.new"
rm -rf "$new"
mkdir "$new"
trap 'rm -rf "$new"' EXIT

# A add, C continue, Enter (database here), the GEDCOM file one directory up,
# Enter (note files here), 1 for PAF 2.1, 2 to put a title after the name, Y.
answers='A\nC\n\n..\\hartley-paf21.ged\n\n1\n2\nY\n'
if ! (cd "$new" && printf "$answers" | "$bin" >"$new/session.txt" 2>&1); then
  echo "make-database: the import failed; what the program showed:" >&2
  cat "$new/session.txt" >&2
  exit 1
fi
grep -q 'All done!' "$new/session.txt" || { echo "make-database: the import did not finish" >&2; exit 1; }
rm "$new/session.txt"

rm -rf "$here/database"
mv "$new" "$here/database"
echo "make-database: wrote $(ls "$here/database" | wc -l) files to $here/database"
