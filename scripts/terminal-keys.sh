#!/usr/bin/env bash
# What a conf.ini gives the terminal in its section [TERMINAL].
#
#   scripts/terminal-keys.sh CONF                 the keys set there, one "KEY=VALUE" a line
#   scripts/terminal-keys.sh --first-screen CONF  the window the terminal opens first
#
# The file is read as the terminal reads it: section and key names in any
# case, blanks around keys and values ignored, a value in matching quotes
# without them, CR LF or LF line ends, comment lines (";" or "#") skipped;
# the first [TERMINAL] section and, in it, the first line of a key count. A key that is missing or
# empty takes the terminal's default (README, "Configuration"); an empty one
# is listed as "KEY= (empty: the default)". The run script prints both at
# every run, since the keys it is given with --set stay in the file.
set -euo pipefail

usage() {
  echo "usage: $0 [--first-screen] CONF" >&2
  exit 2
}

FIRST_SCREEN=0
if [ "${1:-}" = "--first-screen" ]; then
  FIRST_SCREEN=1
  shift
fi
[ $# -eq 1 ] || usage
CONF="$1"

# The [TERMINAL] keys as "KEY<TAB>VALUE" lines, keys in capitals, in the
# order of the file.
terminal_keys() {
  [ -f "$CONF" ] || return 0
  awk '
    function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
    { sub(/\r$/, "") }
    /^[ \t]*[;#]/ { next }
    /^[ \t]*\[/ {
      name = $0
      sub(/^[ \t]*\[/, "", name)
      sub(/\].*$/, "", name)
      # Only the first [TERMINAL] counts, as with the terminal.
      if (inside) done = 1
      inside = (!done && toupper(trim(name)) == "TERMINAL")
      next
    }
    inside && index($0, "=") > 0 {
      key = toupper(trim(substr($0, 1, index($0, "=") - 1)))
      value = trim(substr($0, index($0, "=") + 1))
      if (length(value) >= 2) {
        first = substr(value, 1, 1)
        last = substr(value, length(value), 1)
        if ((first == "\"" || first == "\047") && first == last)
          value = substr(value, 2, length(value) - 2)
      }
      if (key != "" && !(key in seen)) {
        seen[key] = 1
        printf "%s\t%s\n", key, value
      }
    }
  ' "$CONF"
}

# The value of one key ("" when missing).
key_value() {
  terminal_keys | awk -F '\t' -v k="$1" '$1 == k { print $2; exit }'
}

if [ "$FIRST_SCREEN" -eq 1 ]; then
  # As the start-up chooses: the log-in form with LOGIN=1, else the home
  # screen HOME names (the site choice of HOME=GENERAL needs SITE2DB and
  # DBENGINE=ODBC).
  upper() { printf '%s' "$1" | tr '[:lower:]' '[:upper:]'; }
  home="$(upper "$(key_value HOME)")"
  if [ "$(key_value LOGIN)" = "1" ]; then
    echo "the log-in form"
  elif [ "$home" = "GENERAL" ] && [ -n "$(key_value SITE2DB)" ] && [ "$(upper "$(key_value DBENGINE)")" = "ODBC" ]; then
    echo "the site choice"
  elif [ "$home" = "GENERAL" ]; then
    echo "the general work-order screen"
  elif [ "$home" = "22INCH" ]; then
    echo "the 22-inch work-order screen"
  else
    echo "the work-order screen"
  fi
  exit 0
fi

terminal_keys | while IFS=$'\t' read -r key value; do
  if [ -z "$value" ]; then
    echo "$key= (empty: the default)"
  else
    echo "$key=$value"
  fi
done
