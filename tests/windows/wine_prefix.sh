# Sourced by the Windows test scripts: a Wine prefix of the build's own
# (never the user's ~/.wine), made once, with a Chinese font, since Wine
# brings none and the window's texts are Chinese.
#   wine_prefix_ready <folder>   sets WINEPREFIX, WINEDEBUG and `wine`
wine_prefix_ready() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wine=/usr/lib/wine/wine64
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot -i >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver64 -w 2>/dev/null || wineserver -w 2>/dev/null || true
  fi
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  if [[ ! -f "$fonts/wqy-zenhei.ttc" ]]; then
    cp /usr/share/fonts/truetype/wqy/wqy-zenhei.ttc "$fonts/"
  fi
}

wine_prefix_end() {
  /usr/lib/wine/wineserver64 -k 2>/dev/null || wineserver -k 2>/dev/null || true
}
