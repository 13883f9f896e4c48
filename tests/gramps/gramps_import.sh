#!/usr/bin/env bash
# A modern export as another program reads it: the database (a database
# directory, or the one made by importing a GEDCOM file into an empty
# database) is exported with --format modern, Gramps imports the export
# into a new family tree of its own and writes it back out, and its import
# report must say "No errors detected"; every individual and family record
# must come back. On a failure Gramps' complaint lines are shown.
#
#   gramps_import.sh BIN SOURCE [KNOWN]
#
# KNOWN, when given, is a complaint Gramps is known to make of this export:
# then each complaint line must hold it (any other complaint fails), and an
# import without complaint fails too, so that the mark is taken away once
# the export is right.
# Exit status 77 (a skip) when Gramps or SOURCE is not there.
set -u
bin=$1 source=$2 known=${3:-}
[ -x "$bin" ] || { echo "FAIL: no binary at $bin" >&2; exit 1; }
if ! command -v gramps >/dev/null; then
  echo "SKIP: gramps is not installed (the Debian package gramps)"
  exit 77
fi
if [ ! -e "$source" ]; then
  echo "SKIP: $source is not there (the sample files are kept beside the project)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $(basename "$source"): $*" >&2
  exit 1
}

if [ -d "$source" ]; then
  cp -r "$source" "$work/db"
else
  mkdir "$work/db"
  "$bin" import --db "$work/db" "$source" >"$work/import.txt" 2>&1 ||
    fail "the import failed: $(tail -n 5 "$work/import.txt")"
fi
"$bin" export --format modern --db "$work/db" "$work/out.ged" 2>"$work/export.err" ||
  fail "the export failed: $(cat "$work/export.err")"

# Gramps prints its progress and its import report on standard error, with
# carriage returns between the percentages; the report runs from its heading
# to the line that begins the export.
GRAMPSHOME="$work/home" gramps -y -C tree -i "$work/out.ged" -e "$work/back.ged" \
  >"$work/gramps.log" 2>&1 </dev/null
status=$?
report=$(tr '\r' '\n' <"$work/gramps.log" | sed -n 's/^.*\(GEDCOM import report:\)/\1/; /^GEDCOM import report:/,/^Exporting:/p' |
  sed '/^Exporting:/d; s/[[:space:]]*$//; /^$/d')
[ "$status" -eq 0 ] || fail "gramps ended with status $status:"$'\n'"$(tr '\r' '\n' <"$work/gramps.log" | tail -n 20)"
[ -n "$report" ] || fail "gramps printed no import report:"$'\n'"$(tr '\r' '\n' <"$work/gramps.log" | tail -n 20)"

if [ -z "$known" ]; then
  [[ "$report" == "GEDCOM import report: No errors detected" ]] ||
    fail "gramps complained:"$'\n'"$report"
else
  [[ "$report" != *"No errors detected"* ]] ||
    fail "gramps no longer complains '$known': take the mark off this file's test"
  # The heading line holds the count and the first complaint.
  grep -qF -- "$known" <<<"$report" || fail "gramps complained, but not '$known':"$'\n'"$report"
  others=$(sed '1s/^GEDCOM import report: [0-9]* errors detected *//' <<<"$report" | grep -vF -- "$known")
  [ -z "$others" ] || fail "gramps complained of more than '$known':"$'\n'"$report"
  echo "known complaint (the export is to be fixed):"
  echo "$report"
fi

# Every record of the export is in the file Gramps wrote back.
counts=()
for record in INDI FAM; do
  ours=$(grep -c "^0 @[^@]*@ $record" "$work/out.ged")
  back=$(grep -c "^0 @[^@]*@ $record" "$work/back.ged")
  [ "$ours" -eq "$back" ] || fail "$ours $record records exported, gramps wrote back $back"
  counts+=("$ours $record")
done
echo "$(basename "$source"): gramps took the export, ${counts[*]} records back"
