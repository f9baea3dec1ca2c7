#!/usr/bin/env bash
# Checks the include direction of the code; the build runs it before it compiles the game.
#   engine/ includes no game folder.
#   A game header includes engine/ and game folders at or below its own, in the order
#   foundation < services < profile < vehicles < race < frontend < scenes < vehicles/devtools < app
#   (a file belongs to the longest folder of the order its path starts with: the development
#   drives build scenes and only the app uses them).
#   A game .cpp may also include the few upward headers of ALLOW (the singletons and the mode
#   classes the game's design calls from below).
# Prints file:line and the rule broken for each wrong include; exits 1 if there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

ORDER="foundation services profile vehicles race frontend scenes vehicles/devtools app"
ALLOW=$(cat <<'LIST'
race/GameManager.h      the game manager: every layer reports to it and reads the game state
race/LevelManager.h     the level manager of the running race: the car and its controls talk to it
frontend/MenuManager.h  the menu manager: the game-state layer hands it the player's choices
frontend/TopMsgUI.h     the top message: the game manager shows its notices through it
race/LevelFX.h          the level's effects: a car's scrape moves its pooled spark
race/Arena.h            a mode class the game-state layer builds
race/Career.h           a mode class the game-state layer builds
race/LicenseMode.h      a mode class the game-state layer builds
race/Training.h         a mode class the game-state layer builds
LIST
)

dirs="engine"; for d in $ORDER; do case $d in */*) ;; *) [ -d "$d" ] && dirs="$dirs $d";; esac; done
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' $dirs \
  | awk -v order="$ORDER" -v allow="$ALLOW" '
    BEGIN {
      n = split(order, o, " "); for (i = 1; i <= n; i++) level[o[i]] = i
      m = split(allow, a, "\n"); for (i = 1; i <= m; i++) { split(a[i], w, " "); if (w[1] != "") ok[w[1]] = 1 }
    }
    # The layer of a path: the longest folder of the order it starts with ("" if none).
    function layer(path,   best, d) {
      best = ""
      for (d in level) if (index(path, d "/") == 1 && length(d) > length(best)) best = d
      return best
    }
    {
      split($0, p, ":"); file = p[1]; line = p[2]
      inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
      to = layer(inc)
      if (to == "") next
      if (index(file, "engine/") == 1) { print file ":" line ": engine/ includes no game folder (" inc ")"; bad = 1; next }
      from = layer(file)
      if (level[to] <= level[from]) next
      if (file ~ /\.cpp$/ && (inc in ok)) next
      if (file ~ /\.h$/)
        print file ":" line ": a " from "/ header includes " inc " from the higher folder " to "/"
      else
        print file ":" line ": " from "/ includes " inc " from the higher folder " to "/ (not in the allow-list of scripts/check-layers.sh)"
      bad = 1
    }
    END { exit bad }' || { echo "check-layers: wrong include direction (see above)" >&2; exit 1; }
echo "check-layers: the include direction holds"
