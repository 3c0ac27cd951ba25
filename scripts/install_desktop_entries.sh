#!/usr/bin/env bash
# install_desktop_entries.sh BINDIR
# Puts the suite's windowed programs in BINDIR into the desktop's menu: one
# desktop entry each under ${XDG_DATA_HOME:-$HOME/.local/share}/applications,
# started by absolute path. An entry whose program is not in BINDIR is
# removed, so the menu never offers a program that is not there.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BINDIR  (the folder that holds Velmora, e.g. dist/bin)" >&2
  exit 2
fi
bindir=$(CDPATH= cd -- "$1" && pwd)
case "$bindir" in
  *[[:cntrl:]]*)
    echo "$0: the path $bindir holds a control character, which a menu entry cannot start;" \
      "install into a folder without one." >&2
    exit 1 ;;
esac
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"

# A string value of an entry: backslashes are doubled.
string_value() {
  local text=${1//\\/\\\\}
  printf '%s' "$text"
}

# One argument of an Exec line: quoted, with \ " ` $ escaped inside the
# quotes and % doubled; then written as a string value, which doubles the
# backslashes once more.
exec_argument() {
  local text=$1
  text=${text//\\/\\\\}
  text=${text//\"/\\\"}
  text=${text//\`/\\\`}
  text=${text//\$/\\\$}
  text=${text//%/%%}
  string_value "\"$text\""
}

# entry FILE PROGRAM NAME COMMENT ICON CATEGORIES
entry() {
  local file="$applications/$1" program="$bindir/$2"
  if [ ! -x "$program" ]; then
    rm -f "$file"
    return
  fi
  local temporary="$file.new"
  {
    printf '[Desktop Entry]\n'
    printf 'Type=Application\n'
    printf 'Version=1.4\n'
    printf 'Name=%s\n' "$3"
    printf 'Comment=%s\n' "$4"
    printf 'TryExec=%s\n' "$(string_value "$program")"
    printf 'Exec=%s\n' "$(exec_argument "$program")"
    printf 'Icon=%s\n' "$5"
    printf 'Terminal=false\n'
    printf 'Categories=%s\n' "$6"
  } >"$temporary"
  mv -f "$temporary" "$file"
  echo "Menu entry: $file"
}

# Icons by their names in the freedesktop.org naming scheme, which the
# desktop's icon theme draws (Adwaita on a plain Debian desktop).
entry velmora.desktop Velmora "Velmora Center" \
  "Calendar, tasks, contacts, notes and reminders" x-office-calendar "Office;Calendar;"
entry velmora-bar.desktop velmora_bar "Velmora TopBar" \
  "Clock, next reminder and launcher for the Velmora programs" appointment-soon "Office;Calendar;"
entry velmora-setup.desktop velmora_setup "Velmora Configurations" \
  "Speech, e-mail, top bar, start-up and backup settings of Velmora" preferences-system "Settings;"
entry velmora-dbtool.desktop velmora_dbtool "Velmora Database Manager" \
  "Back up, restore, compress and update the Velmora database" drive-harddisk "Utility;"
