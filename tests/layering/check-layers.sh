#!/usr/bin/env bash
# Fails when code above the platform layer includes a platform library, or when a lower layer
# includes a higher one. Run by CTest from the repository root.
set -euo pipefail
root="${1:-.}"
cd "$root"
status=0

platform_headers='#include *[<"](SDL|GL/|GLES|EGL/|curl/|emscripten)'
# Everything but engine/platform and the programs in app/.
if grep -rEn "$platform_headers" --include='*.h' --include='*.cpp' \
     engine game leaderboard navigation templates coroutine utils tq analytics debug 2>/dev/null \
     | grep -v '^engine/platform/'; then
  echo "check-layers: platform headers above engine/platform (listed above)"
  status=1
fi

# Lower layers never include higher ones.
check() {
  local folder="$1" pattern="$2"
  [ -d "$folder" ] || return 0
  if grep -rEn "#include *\"($pattern)/" --include='*.h' --include='*.cpp' "$folder"; then
    echo "check-layers: $folder includes a higher layer (listed above)"
    status=1
  fi
}
check engine 'game|leaderboard|navigation|templates|coroutine|utils|tq|analytics|debug|app'
check utils 'game|leaderboard|navigation|templates|coroutine|tq|analytics|debug|app'
check coroutine 'game|leaderboard|navigation|templates|tq|analytics|debug|app'
check navigation 'game|leaderboard|templates|tq|analytics|debug|app'
check game 'app'
# The backend service is a program of its own: it includes nothing of the game or its engine.
check server 'engine|game|leaderboard|navigation|templates|coroutine|utils|tq|analytics|debug|app'
exit $status
