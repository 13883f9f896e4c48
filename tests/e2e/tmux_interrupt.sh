#!/usr/bin/env bash
# Ctrl-C, SIGTERM and SIGHUP in the middle of an import, in a real terminal:
# the program ends with status 130, the terminal's settings are as they were
# before, the interrupt's line stands on a row of its own, and the import is
# undone: the database directory holds what it held before, byte for byte.
RW_SESSION_NAME=interrupt
source "$(dirname "$0")/lib/terminal.bash"

# Two people, then the other dialect's end line: the import stops there with
# a 12-second pause, during which the signal comes.
printf '0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Ann /Kept/\r\n0 @I2@ INDI\r\n1 NAME Bob /Kept/\r\n0 EOF\r\n' \
  >"$work/IN.GED"

# The program runs as the shell's own process (exec), so its pid is known.
cat >"$work/run.sh" <<EOF
trap true INT
stty -a > before.txt
sh -c 'echo \$\$ > pid.txt; exec "$bin"'
echo "status=\$?" > status.txt
stty -a > after.txt
echo DONE
sleep 600
EOF

# interrupt NAME HOW WHEN: an import into a copy of the example database,
# stopped by HOW (C-c, TERM or HUP) at WHEN (pause: the dialect error's
# pause; question: a half-typed answer to the confirmation).
interrupt() {
  local name=$1 how=$2 when=$3 dir="$work/$1"
  mkdir "$dir"
  cp -r "$root/examples/database" "$dir/db"
  cp "$work/IN.GED" "$work/run.sh" "$dir/"
  local before
  before=$(cd "$dir/db" && find . -type f -exec sha1sum {} + | sort)
  session=$name
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$dir" \
    "bash run.sh" || die "tmux did not start"
  end_pauses_until "Choose a letter"
  type_line A
  end_pauses_until "Type C to CONTINUE"
  type_line C
  end_pauses_until "Write to Rootwell files"
  type_line db
  end_pauses_until "Name of the GEDCOM file"
  type_line IN.GED
  end_pauses_until "the message text file created on?"
  type_line 'db\'
  end_pauses_until "(0 or 1)"
  type_line 1
  end_pauses_until "3 = occupation field"
  type_line 1
  end_pauses_until "Y or N"
  if [ "$when" = pause ]; then
    type_line Y
    wait_for "GEDCOM file is a 2.0 format file."
  else
    tmux -L "$socket" send-keys -t "$session" -l -- "Y"  # typed, not yet entered
    sleep 0.2
  fi
  if [ "$how" = C-c ]; then
    tmux -L "$socket" send-keys -t "$session" C-c
  else
    kill -"$how" "$(cat "$dir/pid.txt")"
  fi
  wait_for "DONE"
  grep -q 'status=130' "$dir/status.txt" || die "$name: exit status $(cat "$dir/status.txt")"
  diff "$dir/before.txt" "$dir/after.txt" >&2 || die "$name: terminal settings changed"
  screen | grep -qx "Interrupted - the program stops." ||
    die "$name: the interrupt's line does not stand on a row of its own"
  if [ "$when" = pause ]; then
    expect_rows "Interrupted - the program stops.
The import was undone - the database is as it was before."
  fi
  local after
  after=$(cd "$dir/db" && find . -type f -exec sha1sum {} + | sort)
  [ "$before" = "$after" ] || die "$name: database changed:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
  tmux -L "$socket" kill-session -t "$session"
}

interrupt ctrl_c C-c pause
interrupt ctrl_c_question C-c question
# SIGTERM and SIGHUP are POSIX signals: Wine ends a Windows program on them
# at once (tests/windows/run.sh sets RW_WINDOWS), as Windows has no such thing.
if [ -z "${RW_WINDOWS:-}" ]; then
  interrupt term TERM pause
  interrupt hup HUP pause
  echo "ok: Ctrl-C, SIGTERM and SIGHUP undid the import and restored the terminal"
else
  echo "ok: Ctrl-C undid the import and restored the terminal (SIGTERM and SIGHUP not sent)"
fi
