#!/usr/bin/env bash
# The command line's progress: one line per pass on standard error, rewritten
# in place, when standard error is a terminal; nothing on standard error when
# it is not, and a run that succeeds says nothing there.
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
echo "tmux_progress: ok"
