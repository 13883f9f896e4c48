#!/usr/bin/env bash
# The real binary with piped answers: exit statuses of the ways a run ends,
# the texts it shows, no escape sequences on a pipe, and a whole export of an
# empty database.
source "$(dirname "$0")/lib/piped.bash"

# run NAME EXPECTED_STATUS INPUT [ARGS...]: in $work, output to $work/NAME.out
run() {
  local name=$1 expected=$2 input=$3
  shift 3
  run_piped "$name" "$work" "$expected" "$input" "$@"
}

expect_text() {
  grep -qF -- "$2" "$work/$1.out" || fail "$1: output lacks '$2'"
}

run menu_stop 0 'S\n'
expect_text menu_stop "    RWGEDCOM Version 2.5"
expect_text menu_stop "S - Stop"
grep -q $'\x1b' "$work/menu_stop.out" && fail "menu_stop: escape sequences on a pipe"
[ "$(tail -c 1 "$work/menu_stop.out" | od -An -c | tr -d ' ')" = '\n' ] ||
  fail "menu_stop: does not end with a line end"

run wrong_letter 0 'x\ns\n'
grep -q $'\a' "$work/wrong_letter.out" || fail "wrong_letter: no bell"
[ "$(grep -c 'Choose a letter' "$work/wrong_letter.out")" -eq 2 ] || fail "wrong_letter: menu not drawn twice"

run stop_path 0 'C\nno\nignored\n'
expect_text stop_path "Program stopped - no merging done"
[ "$(tail -n 1 "$work/stop_path.out")" = "push enter" ] || fail "stop_path: last line is not 'push enter'"

run no_gedcom_name 1 'A\nC\n\n\n\n'
expect_text no_gedcom_name "FILE NAME REQUIRED"

run missing_gedcom 1 'A\nC\n\nNOPE.GED\n\n'
expect_text missing_gedcom "Error trying to open file: NOPE.GED"

run input_ended 1 'C\nC\n'
expect_text input_ended "Input ended - program stopped."

# No database here: the export says so and creates nothing.
run no_database 1 'C\nC\n\nOUT.GED\n'
expect_text no_database "No Rootwell database in the current directory"
[ -z "$(ls "$work" | grep -v '\.out$\|\.err$')" ] || fail "no_database: files created: $(ls "$work")"

# An empty name file is a database; the others read as empty and stay missing.
: >"$work/FAMLFILE.DT4"
run not_ready 0 'C\nC\n\nOUT.GED\nn\n'
expect_text not_ready " PROGRAM STOPS - YOU ARE NOT READY"
[ ! -e "$work/OUT.GED" ] || fail "not_ready: OUT.GED created"

run export 0 'C\nC\n\nOUT.GED\ny\n'
expect_text export " 0 people"
expect_text export "FINISHED"
for file in MARRFILE MESSFILE LOCATEFL; do
  [ ! -e "$work/$file.DT4" ] || fail "export: $file.DT4 created"
done
[ ! -e "$work/RWGEDCOM.LCK" ] || fail "export: lock file left behind"
head -c 8 "$work/OUT.GED" | grep -q $'^0 HEAD\r$' || fail "export: OUT.GED does not start with 0 HEAD"
tail -c 8 "$work/OUT.GED" | grep -q $'^0 TRLR\r$' || fail "export: OUT.GED does not end with 0 TRLR"

run help 0 '' --help
expect_text help "RWGEDCOM_DRIVE_"
run version 0 '' --version
expect_text version "rwgedcom "
run bad_argument 2 '' --frobnicate
grep -q usage "$work/bad_argument.err" || fail "bad_argument: no usage line"

finish piped_dialogue
