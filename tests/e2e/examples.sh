#!/usr/bin/env bash
# The README walkthrough, answer for answer, on a copy of examples/database:
# an export, an import of the PAF 2.0 example, a second export that shows the
# grown database, the wrong-dialect and W-or-Q answers, and the drive
# variables. Also: examples/make-database.sh remakes the committed database
# byte for byte.
source "$(dirname "$0")/lib/piped.bash"
unset RWGEDCOM_DRIVE_A RWGEDCOM_DRIVE_C

# session NAME DIR EXPECTED_STATUS ANSWERS: runs the program in DIR with the
# answers piped in; what it showed goes to $work/NAME.out, CRs made line ends.
session() {
  run_piped "$@"
  tr '\r' '\n' <"$work/$1.out" >"$work/$1.shown"
  cat "$work/$1.err" >>"$work/$1.shown"
  mv "$work/$1.shown" "$work/$1.out"
}

# has FILE BLOCK WHAT: the lines of BLOCK stand one after another in FILE
# (whole lines; CRs of the file ignored).
has() {
  local content block
  content=$'\n'$(tr -d '\r' <"$1")$'\n'
  block=$'\n'$2$'\n'
  [[ "$content" == *"$block"* ]] || fail "$3: lines not found in $(basename "$1"):"$'\n'"$2"
}

# shows FILE TEXT WHAT: the text stands somewhere in FILE (a progress row may
# come before it on the same row).
shows() {
  grep -qF -- "$2" "$1" || fail "$3: '$2' not shown"
}

count() {
  grep -c -- "$2" "$1"
}

pad() {
  printf "%-$1s" "$2"
}

expect_count() {
  local got
  got=$(count "$1" "$2")
  [ "$got" -eq "$3" ] || fail "$(basename "$1"): $got lines with '$2', expected $3"
}

# Every line of a written GEDCOM file ends in CR LF, from 0 HEAD to 0 TRLR.
expect_gedcom_frame() {
  [ "$(head -n 1 "$1")" = $'0 HEAD\r' ] || fail "$(basename "$1") does not begin with 0 HEAD"
  [ "$(tail -n 1 "$1")" = $'0 TRLR\r' ] || fail "$(basename "$1") does not end with 0 TRLR"
  [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] || fail "$(basename "$1"): a line without CR LF"
}

census() {
  printf 'Rootwell files currently contain:\n %s people\n %s marriages\n %s message lines\n %s locations' "$@"
}

# --- make-database.sh remakes the committed database -----------------------
mkdir "$work/remake"
cp -r "$root/examples/make-database.sh" "$root/examples/hartley-paf21.ged" "$work/remake/"
if bash "$work/remake/make-database.sh" "$bin" >"$work/remake.out" 2>&1; then
  committed=$(cd "$root/examples/database" && ls | sort | tr "\n" " ")
  remade=$(cd "$work/remake/database" && ls | sort | tr "\n" " ")
  [ "$committed" = "$remade" ] || fail "make-database: files $remade, committed $committed"
  for file in $committed; do
    cmp -s "$root/examples/database/$file" "$work/remake/database/$file" ||
      fail "make-database: $file differs from the committed one"
  done
else
  fail "make-database.sh failed: $(cat "$work/remake.out")"
fi

# --- the walkthrough --------------------------------------------------------
db="$work/hartley"
cp -r "$root/examples/database" "$db"
cp "$root/examples/hartley-paf20.ged" "$db/"

session export1 "$db" 0 'C\nC\n\nHARTLEY.GED\nY\n'
has "$work/export1.out" "$(census 9 4 15 10)" "first export census"
has "$work/export1.out" $'\nFINISHED' "first export end"
ged="$db/HARTLEY.GED"
expect_gedcom_frame "$ged"
expect_count "$ged" '^0 @I[0-9]*@ INDI' 8
expect_count "$ged" '^0 @F[0-9]*@ FAM' 4
expect_count "$ged" 'Diary page' 28
has "$ged" "1 FILE HARTLEY.GED" "header"
has "$ged" "0 @I1@ INDI
1 NAME William  /Hartley/
1 TITL Rev.
1 SEX M
1 OCCU Minister" "title after the name comes back as TITL"
has "$ged" "1 REFN $(pad 15 1001)
1 NOTE $(pad 78 'William came to Boston in 1893 to serve the chapel in Dorchester.')
2 CONT $(pad 78 'He kept a diary for fifty years; its pages follow here.')" "message lines as one note"
has "$ged" "2 CONT $(pad 78 'Diary page 3: weather, sermons and the names of visitors.')
1 NOTE Diary page 4: weather, sermons and the names of visitors." "first note file begins a note"
has "$ged" "2 CONT Diary page 23: weather, sermons and the names of visitors.
1 NOTE Diary page 24: weather, sermons and the names of visitors." "second note file begins a note"
has "$ged" "2 CONT Diary page 28: weather, sermons and the names of visitors.
1 FAMS @F1@
0 @I2@ INDI" "last diary line, then the family link"
has "$ged" "2 PLAC $(pad 40 'Dorchester, Boston, Massachusetts')
1 CHR
2 DATE  2 OCT 1898" "place with empty parts tidied"
has "$ged" "1 NOTE The album is with Margaret.
2 CONT (seventh line: this one goes to a text file)
1 FAMS @F2@
1 FAMC @F1@" "Thomas's note file and both links"
has "$ged" "0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR" "the child without a record is left out"
has "$ged" "0 @F4@ FAM
1 HUSB @I8@
0 TRLR" "the placeholder wife is not exported"

session import "$db" 0 'A\nC\n\nhartley-paf20.ged\n\n0\n2\n2\nY\n'
has "$work/import.out" "$(census 9 4 15 10)" "import census"
has "$work/import.out" "Ready to add to Rootwell file?  Y or N " "import confirmation"
shows "$work/import.out" "Creating message text file:  F2N10.TXT" "second note file of person 10"
shows "$work/import.out" "Adding person number 18 as a wife" "placeholder wife"
has "$work/import.out" "All done!

It would be a good idea to run ROOTUTIL menu item Q to be sure the file
structure is ok." "closing lines"
for file in F1N10.TXT F2N10.TXT F1N12.TXT; do
  [ -s "$db/$file" ] || fail "import: no $file"
done

session export2 "$db" 0 'C\nC\n\nHARTLEY2.GED\nY\n'
has "$work/export2.out" "$(census 18 8 30 20)" "census after the import"
ged2="$db/HARTLEY2.GED"
expect_gedcom_frame "$ged2"
expect_count "$ged2" '^0 @I[0-9]*@ INDI' 16
expect_count "$ged2" '^0 @F[0-9]*@ FAM' 8
expect_count "$ged2" 'Diary page' 56
has "$ged2" "0 @I10@ INDI
1 NAME William  /Hartley/
1 TITL Rev.
1 SEX M
1 BIRT
2 DATE 12 MAR 1870" "PAF 2.0 person with title and a format-2 date"
has "$ged2" "2 DATE ABT 00 ___ 1950" "PAF 2.0 qualified year"
has "$ged2" "0 @F6@ FAM
1 HUSB @I12@
1 WIFE @I13@
1 CHIL @I14@
1 CHIL @I15@
1 MARR
2 DATE 14 JUN 1922" "children from the sibling chain, in order"
has "$ged2" "0 @F8@ FAM
1 HUSB @I17@
0 TRLR" "last family"

# Answering Q at the overwrite question keeps the file.
before=$(cksum <"$ged")
session quit "$db" 0 'C\nC\n\nHARTLEY.GED\nQ\n\n'
has "$work/quit.out" "HARTLEY.GED already exists." "overwrite question"
has "$work/quit.out" "Program stopped - no merging done" "stop path after Q"
[ "$(cksum <"$ged")" = "$before" ] || fail "quit: HARTLEY.GED changed"

# A PAF 2.0 file read as 2.1 is refused and the database stays as it was.
cp -r "$root/examples/database" "$work/dialect"
cp "$root/examples/hartley-paf20.ged" "$work/dialect/"
session dialect "$work/dialect" 1 'A\nC\n\nhartley-paf20.ged\n\n1\n2\nY\n'
has "$work/dialect.out" "ERROR - Please restart this program and specify that the 
GEDCOM file is a 2.0 format file." "dialect error"
for file in FAMLFILE.DT4 MARRFILE.DT4 MESSFILE.DT4 LOCATEFL.DT4 alphfile.DT4; do
  cmp -s "$root/examples/database/$file" "$work/dialect/$file" || fail "dialect: $file changed"
done

# Drive letters: C:\GEN and A:SMITH.GED through the variables; lower-case
# database file names are found.
gen="$work/dos-c/GEN"
mkdir -p "$gen" "$work/floppy"
cp "$root/examples/database/"* "$gen/"
for file in FAMLFILE MARRFILE MESSFILE LOCATEFL; do
  mv "$gen/$file.DT4" "$gen/${file,,}.dt4"
done
RWGEDCOM_DRIVE_C="$work/dos-c" RWGEDCOM_DRIVE_A="$work/floppy" \
  session drives "$gen" 0 'C\nC\nC:\\GEN\nA:SMITH.GED\nY\n'
grep -qF "OPENING C:\\GEN\\FAMLFILE.DT4" "$work/drives.out" || fail "drives: OPENING line shows another name"
[ -f "$work/floppy/SMITH.GED" ] && expect_count "$work/floppy/SMITH.GED" '^0 @I[0-9]*@ INDI' 8
[ -f "$work/floppy/SMITH.GED" ] || fail "drives: no SMITH.GED under RWGEDCOM_DRIVE_A"
for file in FAMLFILE MARRFILE MESSFILE LOCATEFL; do
  [ -e "$gen/$file.DT4" ] && fail "drives: $file.DT4 created beside ${file,,}.dt4"
done
# Where drive letters are the host's own (the Windows build, which
# tests/windows/run.sh runs with RW_WINDOWS set), A: without a variable is
# that drive: no failure to see.
if [ -z "${RW_WINDOWS:-}" ]; then
  session nodrive "$gen" 1 'C\nC\nC:\\GEN\nA:SMITH.GED\n\n'
  has "$work/nodrive.out" "Error trying to open file: A:SMITH.GED" "drive without a variable"
else
  echo "examples: drive letters are the host's own; the drive without a variable is not tried"
fi

finish examples
