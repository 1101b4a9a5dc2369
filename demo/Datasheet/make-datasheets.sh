#!/usr/bin/env bash
# Makes the PDF data sheets of the sample application, one per language, from the
# groff source beside this script (needs groff's PDF device, Debian package groff):
#   Select/Docs/Quorvel-datasheet.pdf      English
#   Select/Docs/Quorvel-datasheet-de.pdf   German
#   Select/Docs/Quorvel-datasheet-fr.pdf   French
#   Select/Docs/Quorvel-datasheet-it.pdf   Italian
# A sheet is made again only when the source is newer than it.
# usage: make-datasheets.sh [--fresh] [FOLDER]
#   FOLDER   where the PDF files go (default: Select/Docs of the application)
#   --fresh  make all four anew
# Each file is written under a temporary name and renamed into place.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi
dest=${1:-$here/../Select/Docs}
mkdir -p "$dest"
src=$here/Quorvel-datasheet.ms
for lang in en de fr it; do
  suffix=-$lang; [ $lang = en ] && suffix=""
  pdf=$dest/Quorvel-datasheet$suffix.pdf
  if [ $fresh = 1 ] || [ ! -f "$pdf" ] || [ "$src" -nt "$pdf" ]; then
    tmp=$(mktemp "$dest/.datasheet.XXXXXX")
    if ! SOURCE_DATE_EPOCH=1230768000 groff -t -ms -Tpdf -dlang=$lang -P-pa4 "$src" > "$tmp"; then
      rm -f "$tmp"; echo "make-datasheets: $lang failed" >&2; exit 1
    fi
    chmod 644 "$tmp"
    mv -f "$tmp" "$pdf"
  fi
done
