#!/usr/bin/env bash
# Whole imports of examples/hartley-paf20.ged and examples/hartley-paf21.ged
# into copies of examples/database in an 80 x 25 terminal (tmux), typed one
# answer at a time: every question where it stands with the cursor right
# after it, a refused date format asked again (PAF 2.0), the progress rows
# rewritten in place, the closing messages, and every pause ended by a key
# press (among them the 5-second one after "structure is ok." and, in a run
# that names the wrong dialect, the 12-second one after the dialect error).
RW_SESSION_NAME=import
source "$(dirname "$0")/lib/terminal.bash"

# start NAME: a session that runs the program in a fresh copy of the example
# database (with the PAF 2.0 file beside it); later helpers act on it.
start() {
  session=$1
  cp -r "$root/examples/database" "$work/$1"
  cp "$root/examples/hartley-paf20.ged" "$root/examples/hartley-paf21.ged" "$work/$1/"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work/$1" \
    "'$bin'; echo \"EXIT:\$?\"; sleep 600" || die "tmux did not start"
}

# The dialogue up to the dialect answer, the same in every run, with its
# pauses ended by keys; the GEDCOM file is $1 (the PAF 2.0 example when not
# given).
answer_up_to_dialect() {
  end_pauses_until "Choose a letter"
  expect_question 13 "                        Choose a letter "
  type_line "A"
  end_pauses_until "Type C to CONTINUE"
  [ "$(screen | sed -n 1p)" = "This program will move data from a GEDCOM file to ROOTWELL data files." ] ||
    die "import screen does not start on row 1"
  expect_question 23 "Type C to CONTINUE now or anything else to stop. "
  type_line "C"
  # From here on the screen scrolls: each question stands on the bottom row.
  end_pauses_until "Write to Rootwell files on drive"
  expect_question 25 "Write to Rootwell files on drive  A: B: C: C:\PATH\  "
  type_line ""
  end_pauses_until "Name of the GEDCOM file:"
  expect_question 25 "Name of the GEDCOM file:   example  B:SMITH.GED   "
  type_line "${1:-hartley-paf20.ged}"
  end_pauses_until "the message text file created on?"
  expect_question 25 "the message text file created on?  A: B: C: C:\PATH\   "
  expect_rows "Rootwell files currently contain:
 9 people
 4 marriages
 15 message lines
 10 locations

If a person has over 5 message or note lines, which drive or path do you want"
  type_line ""
  end_pauses_until "(0 or 1)"
  expect_question 25 "Is the Gedcom file you are reading in 2.0 or 2.1 format?  (0 or 1) "
}

# --- a PAF 2.0 file named as 2.1: the dialect error and its pause ----------
start dialect
answer_up_to_dialect
type_line "1"
end_pauses_until "3 = occupation field"
expect_question 25 "                                      3 = occupation field   "
type_line "2"
end_pauses_until "Ready to add to Rootwell file?"
expect_question 25 "Ready to add to Rootwell file?  Y or N "
type_line "Y"
end_pauses_until "GEDCOM file is a 2.0 format file."
started=$(now_ms)
end_pauses_until "EXIT:"
elapsed=$(($(now_ms) - started))
[ "$elapsed" -lt 12000 ] || die "the 12-second pause after the dialect error did not end on a key (${elapsed} ms)"
expect_rows "Writing to Rootwell NAME file


ERROR - Please restart this program and specify that the
GEDCOM file is a 2.0 format file.
The import was undone - the database is as it was before.
EXIT:1"

# The date format question of PAF 2.0: a refused answer asks again on the
# next row, without the menu.
answer_date_format() {
  end_pauses_until "Choose date format desired"
  expect_question 25 "Choose date format desired  0-6  "
  type_line "7"
  expect_question 25 "Choose date format desired  0-6  "
  [ "$(screen | sed -n 24p)" = "Choose date format desired  0-6  7" ] || die "the refused answer is not on the row above"
  [ "$(history | grep -c '^6 -   MAY 04 1954$')" -eq 1 ] || die "the date menu was shown again"
  type_line "2"
}

# progress KEY TEXT: a progress row as it is left: the record's key, then the
# text from column 8.
progress() {
  printf '%-7s%s' "$1" "$2"
}

# --- the whole import, once per dialect -------------------------------------
# The dialects differ in the dialect answer, the file, the heading of the name
# pass, how the key of a progress row is written (PAF 2.0 numbers with a blank
# before them), the date format question and the marriage reading pass.
#   name|answer|file|name heading|key prefix|date format and marriage pass
dialects=(
  "paf20|0|hartley-paf20.ged|WRITING TO NAME FILE| |yes"
  "paf21|1|hartley-paf21.ged|Writing to Rootwell NAME file||no"
)
for row in "${dialects[@]}"; do
  IFS='|' read -r name answer file heading key paf20 <<<"$row"
  start "$name"
  answer_up_to_dialect "$file"
  type_line "$answer"
  [ "$paf20" = yes ] && answer_date_format
  end_pauses_until "3 = occupation field"
  expect_question 25 "                                      3 = occupation field   "
  type_line "2"
  end_pauses_until "Ready to add to Rootwell file?"
  expect_question 25 "Ready to add to Rootwell file?  Y or N "
  if [ "$paf20" = yes ]; then
    expect_rows "2.0 Format

You may choose to have all dates converted into one of the following formats:"
  fi
  type_line "Y"
  end_pauses_until "structure is ok."
  started=$(now_ms)
  end_pauses_until "EXIT:"
  elapsed=$(($(now_ms) - started))
  [ "$elapsed" -lt 5000 ] || die "$name: the 5-second pause after the closing message did not end on a key (${elapsed} ms)"
  screen | grep -qx "EXIT:0" || die "$name: import did not end with exit status 0"

  marriage_info=""
  [ "$paf20" = yes ] && marriage_info="READING MARRIAGE INFO



"
  # Each pass keeps one progress row, rewritten per record; a message ends the
  # row (a note file's message starts where the place step left the cursor, at
  # column 70, and runs on into the next row).
  expect_rows "$heading

$(progress "${key}1" "new num is  10")                                                Creating me
ssage text file:  F1N10.TXT
Creating message text file:  F2N10.TXT
$(progress "${key}3" "new num is  12")                                                Creating me
ssage text file:  F1N12.TXT
$(progress "${key}8" "new num is  17")

${marriage_info}WRITING NEW MARRIAGE FILE

$(progress "${key}4" "  new number is  8")

Copying is complete

Checking new marriage file

 8 Adding person number 18 as a wife


Constructing alpha file - please wait

*Unknown                                  *UNKN*UNKN

All done!

It would be a good idea to run ROOTUTIL menu item Q to be sure the file
structure is ok.
EXIT:0"

  size=$(stat -c %s "$work/$name/FAMLFILE.DT4")
  [ "$size" -eq $((18 * 230)) ] || die "$name: name file holds $size bytes, expected 18 records"
  size=$(stat -c %s "$work/$name/alphfile.DT4")
  [ "$size" -eq $((18 * 10)) ] || die "$name: alpha file holds $size bytes, expected 18 keys"
done

echo "tmux_import_session: all passed"
