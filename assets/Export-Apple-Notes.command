#!/bin/bash
# Exports every note of Apple Notes into files Tuvo imports: one file per note, in a folder per
# Notes folder, inside "Apple Notes Export <date>_<time>" on the Desktop, and a ZIP of the same
# beside it. Markdown (.md) when pandoc is installed, else plain text (.txt).
#
# Run it from Terminal:
#   chmod +x ~/Downloads/Export-Apple-Notes.command && ~/Downloads/Export-Apple-Notes.command
# It runs entirely on this Mac: nothing is uploaded. The first run asks for permission to control
# Notes (System Settings > Privacy & Security > Automation).

set -u
export LC_ALL="${LC_ALL:-en_US.UTF-8}"

RS=$'\x1e'  # ends a manifest record
US=$'\x1f'  # separates a record's fields

# A file or folder name from a title: "/", ":" and "\" become "_", line breaks and tabs blanks,
# white space and dots trimmed at both ends, at most 120 characters; `fallback` when empty.
safe_name() {
  local s="$1" fallback="$2"
  s="${s//\//_}"
  s="${s//:/_}"
  s="${s//\\/_}"
  s="${s//$'\n'/ }"
  s="${s//$'\r'/ }"
  s="${s//$'\t'/ }"
  while [[ -n "$s" && "${s:0:1}" =~ [[:space:].] ]]; do s="${s:1}"; done
  while [[ -n "$s" && "${s: -1}" =~ [[:space:].] ]]; do s="${s%?}"; done
  s="${s:0:120}"
  [ -z "$s" ] && s="$fallback"
  printf '%s' "$s"
}

# The first free path for `name`.`ext` in `dir`: "name.ext", then "name (1).ext", "name (2).ext", …
unique_path() {
  local dir="$1" name="$2" ext="$3" path n=1
  path="$dir/$name.$ext"
  while [ -e "$path" ]; do
    path="$dir/$name ($n).$ext"
    n=$((n + 1))
  done
  printf '%s' "$path"
}

# Reads every note of every folder, in bulk per folder: bodies (HTML) into "<index>.html" in
# `work`, and the manifest (index, folder, title; records ended by RS) into "manifest".
read_notes() {
  local work="$1"
  /usr/bin/osascript - "$work" <<'APPLESCRIPT'
on run argv
  set work to item 1 of argv
  set RS to ASCII character 30
  set US to ASCII character 31
  set manifest to ""
  set counter to 0
  with timeout of 3600 seconds
    tell application "Notes"
      repeat with aFolder in folders
        try
          set folderName to name of aFolder
        on error
          set folderName to "Notes"
        end try
        set noteBodies to body of notes of aFolder
        set noteNames to {}
        try
          set noteNames to name of notes of aFolder
        end try
        repeat with i from 1 to count of noteBodies
          set counter to counter + 1
          try
            set noteName to item i of noteNames
          on error
            set noteName to "Untitled"
          end try
          set bodyFile to (POSIX file (work & "/" & counter & ".html"))
          set handle to open for access bodyFile with write permission
          set eof of handle to 0
          write (item i of noteBodies) to handle as «class utf8»
          close access handle
          set manifest to manifest & counter & US & folderName & US & noteName & RS
        end repeat
      end repeat
    end tell
  end timeout
  set handle to open for access (POSIX file (work & "/manifest")) with write permission
  set eof of handle to 0
  write manifest to handle as «class utf8»
  close access handle
end run
APPLESCRIPT
}

main() {
  local stamp out work ext converter count=0
  stamp="$(date '+%Y-%m-%d_%H%M')"
  out="$HOME/Desktop/Apple Notes Export $stamp"
  if command -v pandoc >/dev/null 2>&1; then
    ext="md"
    converter="pandoc"
    echo "Writing Markdown (.md) with pandoc."
  else
    ext="txt"
    converter="textutil"
    echo "pandoc is not installed: writing plain text (.txt) with textutil."
    echo "For Markdown, install pandoc (for example: brew install pandoc) and run this again."
  fi
  work="$(mktemp -d "${TMPDIR:-/tmp}/apple-notes-export.XXXXXX")" || exit 1
  trap 'rm -rf "$work"' EXIT

  echo "Reading your notes (this can take a while the first time)…"
  if ! read_notes "$work" || [ ! -f "$work/manifest" ]; then
    echo "ERROR: Could not read notes. Make sure you granted Terminal permission"
    echo "to control Notes (System Settings > Privacy & Security > Automation)."
    exit 1
  fi

  mkdir -p "$out"
  local index folder title dir target
  while IFS="$US" read -r -d "$RS" index folder title; do
    folder="$(safe_name "$folder" "Notes")"
    title="$(safe_name "$title" "Untitled")"
    dir="$out/$folder"
    mkdir -p "$dir"
    target="$(unique_path "$dir" "$title" "$ext")"
    if [ "$converter" = "pandoc" ] &&
      pandoc -f html -t markdown_strict --wrap=none -o "$target" "$work/$index.html" 2>/dev/null; then
      :
    else
      textutil -convert txt -inputencoding UTF-8 -stdout "$work/$index.html" >"$target" 2>/dev/null ||
        cp "$work/$index.html" "$target"
    fi
    count=$((count + 1))
  done <"$work/manifest"

  rm -rf "$work"
  trap - EXIT

  local archive=""
  if command -v zip >/dev/null 2>&1; then
    (cd "$out" && zip -q -r -X "$out.zip" . -x '*.DS_Store') && archive="$out.zip"
  else
    echo "zip is not installed: no archive was made (upload the folder instead)."
  fi
  echo "Done. Exported $count note(s)."
  echo "Folder: $out"
  [ -n "$archive" ] && echo "Archive: $archive"
  open "$HOME/Desktop"
}

# Sourced (to use the functions above), it does nothing else.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  main "$@"
fi
