#!/usr/bin/env bash
# Answers typed in a terminal are edited by the program: arrow keys move the
# cursor and never become part of the answer, Backspace takes back a letter
# (a UTF-8 letter whole), and a letter typed after moving left goes in where
# the cursor stands.
RW_SESSION_NAME=editing
source "$(dirname "$0")/lib/terminal.bash"

keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# at_menu TYPING...: starts the program in a session of its own, runs the
# typing (a command) at the main menu and waits for the program to end; the
# menu's stop path is the only way to status 0 here.
runs=0
at_menu() {
  runs=$((runs + 1))
  session="editing$runs"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$work' && '$bin'; echo \"EXIT:\$?\"; sleep 600" || die "tmux did not start"
  wait_for "Choose a letter"
  "$@"
  wait_for "EXIT:"
  screen | grep -q "EXIT:0" || die "the edited answer did not stop the program: $*"
  screen | grep -qF '^[' && die "an escape sequence was echoed"
  return 0
}

utf8_letter() {  # "é", back over it, "s"
  keys -l "é"
  keys BSpace s Enter
}

at_menu keys s Up Down Left Right Home End Enter   # the arrows leave "s" alone
at_menu keys q s Left BSpace Enter                 # "qs", back over the q: "s"
at_menu keys x Left s Right DC BSpace Enter        # "sx": delete past the end, then back: "s"
at_menu utf8_letter
echo "tmux_line_editing: ok"
