#!/usr/bin/env bash
# The real binary in an 80 x 25 terminal (tmux): the main menu at its rows
# and columns, the whole export screen with its continue question as a person
# sees it, then an export of an empty database to its end.
RW_SESSION_NAME=screens
source "$(dirname "$0")/lib/terminal.bash"

# expect_row ROW TEXT: the row holds exactly the text (trailing blanks aside).
expect_row() {
  local got
  got=$(screen | sed -n "$1p")
  [ "$got" = "$2" ] || die "row $1 is '$got', expected '$2'"
}

: >"$work/FAMLFILE.DT4"  # an empty database: the export needs one to read
tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work' && '$bin'; echo \"EXIT:\$?\"; sleep 600" || die "tmux did not start"

wait_for "Choose a letter"
expect_row 1 "                        RWGEDCOM Version 2.5"
expect_row 2 ""
expect_row 3 "  A GEDCOM file is a file in a special format which can be read by other"
expect_row 4 "  genealogy programs.  You can exchange data with other people which use"
expect_row 5 "  different computers or different programs."
expect_row 8 "                    C - Create a GEDCOM file   (export data)"
expect_row 9 "                    A - Add GEDCOM file to Rootwell  (import data)"
expect_row 10 "                    S - Stop"
expect_row 13 "                        Choose a letter"

type_line "c"
wait_for "Type C to CONTINUE"
expected_screen=$(cat <<'SCREEN'
                       CREATE A GEDCOM FILE
This program can create a Gedcom file which can be read by PAF or any other
program which is compatable with PAF 2.1 Gedcom files.  Some programs which
read Gedcom files, expect all DATES to be in Type 2 format.  Read DOC file
about date types, and Appendix J about ROOTUTIL which converts dates.

         The default parameters are as follows:
   - in Rootwell -      - in Gedcom file -

   Birth information        >   Birth information
   Date after birth         >   Christened information
   Death information        >   Death information
   Date after death         >   Buried information
   Fifth date               >   not copied
   Ref (below fifth date)   >   Ref Num
   Occupation (last field)  >   Occupation

   Marriage information     >   Marriage information
   Date after marriage      >   not copied

   Message lines (7)        >   Notes
   Text files ($$)          >   Notes

Type C to CONTINUE now or anything else to stop.

SCREEN
)
[ "$(screen)" = "$expected_screen" ] ||
  die "export screen differs: $(diff <(echo "$expected_screen") <(screen))"

type_line "C"
end_pauses_until "Read Rootwell files on drive:"
type_line ""
end_pauses_until "Name of the GEDCOM file:"
type_line "OUT.GED"
end_pauses_until "Ready to create GEDCOM file? (Y or N)"
screen | grep -qx " 0 people" || die "census does not show 0 people"
type_line "Y"
end_pauses_until "EXIT:"
screen | grep -qx "EXIT:0" || die "export did not end with status 0"
head -c 8 "$work/OUT.GED" | grep -q $'^0 HEAD\r$' || die "OUT.GED does not start with 0 HEAD"
tail -c 8 "$work/OUT.GED" | grep -q $'^0 TRLR\r$' || die "OUT.GED does not end with 0 TRLR"

echo "tmux_screens: all passed"
