#!/usr/bin/env bash
# A whole export of examples/database in an 80 x 25 terminal (tmux), typed
# one answer at a time: every question where it stands on the screen, the
# cursor right after it, the two pauses before the confirmation ended by a
# key press, the progress rows rewritten in place, "FINISHED", exit status 0,
# and the same GEDCOM file as a piped run writes.
RW_SESSION_NAME=export
source "$(dirname "$0")/lib/terminal.bash"
source "$(dirname "$0")/lib/piped.bash"

cp -r "$root/examples/database" "$work/db"
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work/db" \
  "'$bin'; echo \"EXIT:\$?\"; sleep 600" || die "tmux did not start"

wait_for "Choose a letter"
expect_question 13 "                        Choose a letter "
[ "$(screen | sed -n 8p)" = "                    C - Create a GEDCOM file   (export data)" ] ||
  die "menu row 8 is not the export choice"
type_line "C"

wait_for "Type C to CONTINUE"
[ "$(screen | sed -n 1p)" = "                       CREATE A GEDCOM FILE" ] || die "export screen does not start on row 1"
expect_question 24 "Type C to CONTINUE now or anything else to stop. "
type_line "C"

# From here on the screen scrolls: each question stands on the bottom row.
wait_for "Read Rootwell files on drive:"
expect_question 25 "Read Rootwell files on drive:  A: B: C: C:\\PATH\\   "
type_line ""

wait_for "Name of the GEDCOM file:"
expect_question 25 "Name of the GEDCOM file:   example  B:SMITH.GED   "
[ "$(screen | sed -n 24p)" = "Normally the name of the GEDCOM file should end with .GED" ] ||
  die "the .GED hint is not on the row above the question"
type_line "HARTLEY.GED"

# The census is on the screen once the 2-second pause has begun; a key ends
# it, and another key ends the 1-second pause after "2.1 Format".
wait_for " 10 locations"
started=$(now_ms)
press_key
wait_for "2.1 Format"
press_key
wait_for "Ready to create GEDCOM file?"
elapsed=$(($(now_ms) - started))
[ "$elapsed" -lt 3000 ] || die "the pauses before the confirmation took ${elapsed} ms: keys did not end them"
expect_question 25 "Ready to create GEDCOM file? (Y or N) "
expect_rows "OPENING HARTLEY.GED

OPENING FAMLFILE.DT4
OPENING MARRFILE.DT4
OPENING MESSFILE.DT4
OPENING LOCATEFL.DT4

Rootwell files currently contain:
 9 people
 4 marriages
 15 message lines
 10 locations"
type_line "Y"

wait_for "EXIT:" 30
screen | grep -qx "EXIT:0" || die "export did not end with exit status 0"
# One row for all nine people and one for all four marriages: each record
# rewrote the row in place.
expect_rows "Transfering names

 9 *Unknown

Marriages

 4

FINISHED
EXIT:0"

ged="$work/db/HARTLEY.GED"
[ -f "$ged" ] || die "no HARTLEY.GED"
mkdir "$work/piped"
cp -r "$root/examples/database/." "$work/piped/"
run_piped export "$work/piped" 0 'C\nC\n\nHARTLEY.GED\nY\n'
[ "$failures" -eq 0 ] || die "piped export failed"
# Both files carry today's date in the header; the rest must be the same.
cmp -s <(grep -v '^1 DATE ' "$ged") <(grep -v '^1 DATE ' "$work/piped/HARTLEY.GED") ||
  die "the terminal session wrote another GEDCOM file than a piped run"
[ "$(grep -c '^0 @I[0-9]*@ INDI' "$ged")" -eq 8 ] || die "HARTLEY.GED does not hold 8 individuals"

echo "tmux_export_session: all passed"
