#!/usr/bin/env bash
# A whole export of examples/database in an 80 x 25 terminal (tmux), typed
# one answer at a time: every question where it stands on the screen, the
# cursor right after it, the two pauses before the confirmation ended by a
# key press, the progress rows rewritten in place, "FINISHED", exit status 0,
# and the same GEDCOM file as a piped run writes.
set -u
bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
[ -x "$bin" ] || { echo "FAIL: no binary at $1" >&2; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed" >&2; exit 1; }

work=$(mktemp -d)
socket="rwgedcom-export-session-$$"
session=export
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

die() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen >&2
  exit 1
}

# The 25 visible rows, trailing blanks dropped.
screen() {
  tmux -L "$socket" capture-pane -p -t "$session" | sed 's/ *$//'
}

# Everything the terminal showed, scrolled-off rows included.
history() {
  tmux -L "$socket" capture-pane -p -S - -E - -t "$session" | sed 's/ *$//'
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# wait_for TEXT [SECONDS]: polls the screen until it shows the text.
wait_for() {
  local deadline=$((SECONDS + ${2:-20}))
  until screen | grep -qF -- "$1"; do
    [ "$SECONDS" -lt "$deadline" ] || die "timed out waiting for '$1'"
    sleep 0.05
  done
}

# expect_question ROW PROMPT: waits until the cursor stands on ROW right after
# the prompt (trailing blanks of the prompt included) and that row holds the
# prompt alone.
expect_question() {
  local row=$1 prompt=$2 trimmed cursor got deadline=$((SECONDS + 20))
  trimmed=$(sed 's/ *$//' <<<"$prompt")
  while :; do
    cursor=$(tmux -L "$socket" display -p -t "$session" '#{cursor_y} #{cursor_x}')
    got=$(screen | sed -n "${row}p")
    [ "$cursor" = "$((row - 1)) ${#prompt}" ] && [ "$got" = "$trimmed" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] ||
      die "question '$trimmed': row $row is '$got', cursor (row col from 0) $cursor, expected $((row - 1)) ${#prompt}"
    sleep 0.05
  done
}

type_line() {
  tmux -L "$socket" send-keys -t "$session" -l -- "$1"
  tmux -L "$socket" send-keys -t "$session" Enter
}

press_key() {
  tmux -L "$socket" send-keys -t "$session" -l -- " "
}

# expect_rows TEXT: these rows stand one after another in what was shown.
expect_rows() {
  local all
  all=$'\n'$(history)$'\n'
  [[ "$all" == *$'\n'"$1"$'\n'* ]] || die "rows not shown as expected:"$'\n'"$1"
}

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
(cd "$work/piped" && printf 'C\nC\n\nHARTLEY.GED\nY\n' | "$bin" >/dev/null 2>&1) || die "piped export failed"
# Both files carry today's date in the header; the rest must be the same.
cmp -s <(grep -v '^1 DATE ' "$ged") <(grep -v '^1 DATE ' "$work/piped/HARTLEY.GED") ||
  die "the terminal session wrote another GEDCOM file than a piped run"
[ "$(grep -c '^0 @I[0-9]*@ INDI' "$ged")" -eq 8 ] || die "HARTLEY.GED does not hold 8 individuals"

echo "tmux_export_session: all passed"
