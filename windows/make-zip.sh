#!/bin/sh
# The zip for Windows users: the two programs, a launcher without sound, the bilingual README (with
# Windows line endings), the user guide and the licences of what the programs contain.
#   windows/make-zip.sh BUILD_DIR LIBRARIES_DIR...   (tools/build-windows.sh --zip)
set -eu
build=$(realpath "$1")
shift
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(adsr555 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=adsr555-$version-windows-x86_64
stage=$build/zip/$name
rm -rf "$build/zip"
mkdir -p "$stage/licences"
cp "$build/adsr555.exe" "$build/adsr555-calc.exe" "$stage/"
# The launcher for a PC without a sound output, with Windows line ends.
sed 's/$/\r/' windows/adsr555-sans-son.cmd >"$stage/adsr555-sans-son.cmd"
# Notepad reads a text file as UTF-8 for sure when it starts with a BOM.
utf8_crlf() { { printf '\357\273\277' && sed 's/$/\r/' "$1"; } >"$2"; }
sed "s/@VERSION@/$version/" windows/README-windows.txt >"$build/zip/readme"
utf8_crlf "$build/zip/readme" "$stage/LISEZMOI - README.txt"
# The user guide F1 opens (docs\guide.html beside the programs), with its pictures.
mkdir -p "$stage/docs/screenshots"
cp docs/guide.html "$stage/docs/"
cp docs/screenshots/*.png "$stage/docs/screenshots/"
for libs in "$@"; do
  for licence in "$(realpath "$libs")"/share/licences/*.txt; do
    utf8_crlf "$licence" "$stage/licences/$(basename "$licence")"
  done
done
utf8_crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64.txt"
utf8_crlf LICENSE "$stage/licences/adsr555.txt" # the program's own
# The files are dated as the last commit.
stamp=$(TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M:%S' 2>/dev/null \
  || date -u '+%Y-%m-%d %H:%M:%S')
rm -f "$build/$name.zip"
(cd "$build/zip" && cmake -E tar cf "$build/$name.zip" --format=zip --mtime="$stamp" "$name")
rm -rf "$build/zip"
echo "$build/$name.zip"
