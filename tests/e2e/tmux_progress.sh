#!/usr/bin/env bash
# The command line's progress: one line per pass of an import or an export on
# standard error, rewritten in place, when standard error is a terminal;
# nothing on standard error when it is not, and a run that succeeds says
# nothing there. A message text file the export cannot read is told on a row
# of its own, and the progress goes on below it.
RW_SESSION_NAME=progress
source "$(dirname "$0")/lib/terminal.bash"

python3 "$root/bench/gen_paf21.py" "$work/in.ged" 0.05 || die "no generated GEDCOM"
mkdir "$work/db" "$work/db2"

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "'$bin' import --db '$work/db' '$work/in.ged' >'$work/out.txt'; echo \"EXIT:\$?\"; sleep 600" ||
  die "tmux did not start"
wait_for "EXIT:" 60
screen | grep -q "EXIT:0" || die "the import failed"
individuals=$(grep -c "@ INDI" "$work/in.ged")
screen | grep -qx "individuals: $individuals of $individuals (100%)" || die "no individuals progress line"
screen | grep -q "^families: .* (100%)" || die "no families progress line"
grep -q "people" "$work/out.txt" || die "no summary on standard output"

"$bin" import --db "$work/db2" "$work/in.ged" >"$work/out2.txt" 2>"$work/err2.txt" ||
  die "the piped import failed"
[ ! -s "$work/err2.txt" ] || die "standard error not empty when it is no terminal: $(head -c 200 "$work/err2.txt")"
cmp -s "$work/out.txt" "$work/out2.txt" || die "the summaries differ"

# The export of that database: one row per pass, each ending at 100%.
# run_export OUT: the export in a session of its own (the server stays up with
# the earlier ones), on a terminal wide enough for a notice on one row.
run_export() {
  session="export-${1%.ged}"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 200 -y 25 \
    "'$bin' export --db '$work/db' --force '$work/$1'; echo \"EXIT:\$?\"; sleep 600" ||
    die "tmux did not start"
  wait_for "EXIT:" 60
}
run_export out.ged
screen | grep -q "EXIT:0" || die "the export failed"
exported=$(grep -c "@ INDI" "$work/out.ged")
[ "$exported" -ge "$individuals" ] || die "$exported individual records exported, $individuals imported"
rows=$(screen | grep -c '^individuals: \|^families: ')
[ "$rows" -eq 2 ] || die "$rows progress rows, expected one per pass"
screen | grep -qx "individuals: \([0-9]*\) of \1 (100%)" || die "no individuals progress line of the export"
screen | grep -qx "families: \([0-9]*\) of \1 (100%)" || die "no families progress line of the export"
screen | grep -q "rwgedcom:" && die "a clean export told something"

note=$(cd "$work/db" && ls F1N*.TXT | head -1)
[ -n "$note" ] || die "the import made no message text file"
rm "$work/db/$note"
run_export out2.ged
screen | grep -q "EXIT:0" || die "the export without $note failed"
screen | grep -qx "rwgedcom: message text file $note skipped: .*No such file or directory" ||
  die "the missing $note is not told on a row of its own"
screen | grep -qx "individuals: \([0-9]*\) of \1 (100%)" || die "the progress did not go on after the notice"
screen | grep -qx "rwgedcom: 1 message text file could not be read; .*out2.ged was written without its text" ||
  die "no count of the files not read"
"$bin" export --db "$work/db" --force "$work/out3.ged" 2>"$work/err3.txt" || die "the piped export failed"
[ "$(grep -c . "$work/err3.txt")" -eq 2 ] || die "piped, standard error holds more than the notice and the count: $(head -c 300 "$work/err3.txt")"
grep -q "individuals:" "$work/err3.txt" && die "a progress line when standard error is no terminal"
echo "tmux_progress: ok"
