#!/usr/bin/env bash
# The run script's report of the [TERMINAL] keys in force and of the first
# screen they give (scripts/terminal-keys.sh), on conf.ini files as the
# terminal and the SQL console write them (CR LF) and as hands edit them.
#   tst_terminal_keys.sh <path of scripts/terminal-keys.sh>
set -uo pipefail
KEYS="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

# conf FILE LINES...: FILE with the lines, each ended by CR LF.
conf() {
  local file="$WORK/$1"
  shift
  : >"$file"
  for line in "$@"; do printf '%s\r\n' "$line" >>"$file"; done
  printf '%s' "$file"
}

expect() {
  local what="$1" got="$2" want="$3"
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what"
    echo "  got:  $(printf '%s' "$got" | sed -n l)"
    echo "  want: $(printf '%s' "$want" | sed -n l)"
    failures=$((failures + 1))
  else
    echo "PASS: $what"
  fi
}

# The keys as the terminal reads them: the first [TERMINAL] in any case, the
# first line of a key, blanks and matching quotes off, comments skipped; an
# empty key said to take its default; other sections' keys left out.
file="$(conf keys.ini \
  "[DB_SETTING]" "DBNAME=MES_VELMORAK" "HOME=FROM_ANOTHER_SECTION" \
  "[terminal]" " updateserver = 127.0.0.1:4567 " "; LOGIN=1 in a comment" "# JOBREGISTER=1 too" \
  "TERMINALIP=192.168.10.21" "Home=\"22inch\"" "HOME=GENERAL" "LOGIN=" "PICTUREHOOK='mount -a'" \
  "[Other]" "X=1" \
  "[TERMINAL]" "QUALITYSCREENS=1")"
expect "keys in force" "$("$KEYS" "$file")" "UPDATESERVER=127.0.0.1:4567
TERMINALIP=192.168.10.21
HOME=22inch
LOGIN= (empty: the default)
PICTUREHOOK=mount -a"

# No file, or no [TERMINAL]: nothing set, every key at its default.
expect "no file" "$("$KEYS" "$WORK/missing.ini"; echo "rc=$?")" "rc=0"
expect "no section" "$("$KEYS" "$(conf none.ini "[DB_SETTING]" "IMIP=velmorak-db,1433")")" ""

# The first screen, as the start-up chooses it.
first() { "$KEYS" --first-screen "$(conf first.ini "[TERMINAL]" "$@")"; }
expect "first screen: defaults" "$(first)" "the work-order screen"
expect "first screen: log-in first" "$(first "HOME=22INCH" "LOGIN=1")" "the log-in form"
expect "first screen: log-in emptied" "$(first "HOME=general" "LOGIN=")" "the general work-order screen"
expect "first screen: 22-inch" "$(first "HOME=22INCH" "JOBREGISTER=1")" "the 22-inch work-order screen"
expect "first screen: unknown home" "$(first "HOME=FOO")" "the work-order screen"
expect "first screen: site choice" "$(first "HOME=GENERAL" "SITE2DB=MES_B" "DBENGINE=odbc")" "the site choice"
expect "first screen: no site choice on the embedded database" "$(first "HOME=GENERAL" "SITE2DB=MES_B")" \
  "the general work-order screen"

# Usage errors end with status 2.
"$KEYS" >/dev/null 2>&1
expect "usage" "$?" "2"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
