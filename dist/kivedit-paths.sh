# The editor's files as the editor finds them, for the shell scripts around it
# (sourced, not run).

# The editor's home folder: $KIVEDIT_HOME, else $XDG_CONFIG_HOME/kivedit,
# else ~/.config/kivedit.
kivedit_home() {
  echo "${KIVEDIT_HOME:-${XDG_CONFIG_HOME:-$HOME/.config}/kivedit}"
}

# The file NAME in FOLDER in any letter case, or nothing.
kivedit_find_file() {
  [ -d "$1" ] || return 0
  find "$1" -maxdepth 1 -iname "$2" -print -quit
}

# KIVEDIT.INI in the home folder (any letter case), or nothing.
kivedit_ini() {
  kivedit_find_file "$(kivedit_home)" KIVEDIT.INI
}

# The value of DoomDirectory in section CONFIG (names in any letter case), or
# the editor's default.
kivedit_configured_directory() {
  local ini value=""
  ini=$(kivedit_ini)
  if [ -n "$ini" ]; then
    value=$(awk '
      /^[ \t]*\[/ { inside = (tolower($0) ~ /^[ \t]*\[[ \t]*config[ \t]*\]/); next }
      inside && tolower($0) ~ /^[ \t]*doomdirectory[ \t]*=/ {
        sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t\r]*$/, ""); print; exit }' "$ini")
  fi
  echo "${value:-C:\\DOOM}"
}

# A DOS-style path as the editor finds it: "X:" is the sub-folder X of the
# home folder, either slash separates, and each component that does not exist
# as written is matched without regard to case.
kivedit_host_path() {
  local dos=${1//\\//} path part match
  case "$dos" in
    [A-Za-z]:*) path=$(kivedit_home); dos="${dos:0:1}/${dos:2}" ;;
    /*) path="" ;;
    *) path=$(pwd) ;;
  esac
  local -a parts
  IFS=/ read -ra parts <<<"$dos"
  for part in "${parts[@]}"; do
    [ -z "$part" ] && continue
    if [ ! -e "$path/$part" ] && [ -d "${path:-/}" ]; then
      match=$(find "${path:-/}" -mindepth 1 -maxdepth 1 -iname "$part" -print -quit)
      [ -n "$match" ] && part=$(basename "$match")
    fi
    path="$path/$part"
  done
  echo "$path"
}

# The configured game directory as a path of this system.
kivedit_game_directory() {
  kivedit_host_path "$(kivedit_configured_directory)"
}

# DOOM2.WAD in the game directory (any letter case), or nothing.
kivedit_game_wad() {
  kivedit_find_file "$(kivedit_game_directory)" DOOM2.WAD
}
