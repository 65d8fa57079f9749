#!/usr/bin/env bash
# Makes a Windows program folder self-contained: copies beside its programs
# every DLL they load (found by reading their imports, recursively) from the
# cross-built libraries and MinGW's runtime, the DLLs the core opens when
# first needed, Qt's Windows platform plugin, style and picture plugins, and
# Qt's Chinese translations.
#
#   scripts/windows/deploy.sh <program folder> <libraries prefix>
set -euo pipefail
folder="$1"
prefix="$2"
host=x86_64-w64-mingw32
search=("$prefix/bin" "/usr/lib/gcc/$host/12-posix" "/usr/$host/lib" "/usr/$host/bin")

find_dll() {
  local name="$1" dir candidate
  for dir in "${search[@]}"; do
    # Import tables name DLLs in any case; the files keep their own.
    candidate="$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null || true)"
    if [[ -n "$candidate" ]]; then
      echo "$candidate"
      return
    fi
  done
}

declare -A copied=()
copy_with_imports() {
  local file="$1" name dll
  while read -r name; do
    [[ -n "${copied[${name,,}]:-}" ]] && continue
    dll="$(find_dll "$name")"
    # Not found among the libraries: a DLL of Windows itself.
    [[ -z "$dll" ]] && continue
    copied[${name,,}]=1
    cp -u "$dll" "$folder/$(basename "$dll")"
    copy_with_imports "$dll"
  done < <($host-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
}

mkdir -p "$folder/platforms" "$folder/styles" "$folder/imageformats" "$folder/translations"
cp -u "$prefix/plugins/platforms/qwindows.dll" "$folder/platforms/"
if [[ -f "$prefix/plugins/styles/qwindowsvistastyle.dll" ]]; then
  cp -u "$prefix/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
fi
# The ball pictures are JPEG files; the icon is read as ICO.
for plugin in qjpeg qico; do
  cp -u "$prefix/plugins/imageformats/$plugin.dll" "$folder/imageformats/"
done
# Opened by the core when first needed, so no import table names them.
for library in libcurl.dll libcurl-4.dll libarchive.dll libcrypto-3-x64.dll; do
  if [[ -f "$prefix/bin/$library" ]]; then cp -u "$prefix/bin/$library" "$folder/"; fi
done

for file in "$folder"/*.exe "$folder"/*.dll "$folder"/platforms/*.dll "$folder"/styles/*.dll \
  "$folder"/imageformats/*.dll; do
  [[ -f "$file" ]] && copy_with_imports "$file"
done

# Qt's own Chinese texts (standard buttons, print dialogs) are the same files
# on every system.
for catalogue in qt_zh_CN.qm qtbase_zh_CN.qm; do
  if [[ -f "/usr/share/qt6/translations/$catalogue" ]]; then
    cp -u "/usr/share/qt6/translations/$catalogue" "$folder/translations/"
  fi
done
# Qt finds its plugins beside the programs; qt.conf tells it where the
# translations are, relative to the program folder.
printf '%s\r\n' "[Paths]" "Prefix = ." "Plugins = ." "Translations = translations" >"$folder/qt.conf"
echo "Program folder ready: $folder ($(du -sh "$folder" | cut -f1))"
