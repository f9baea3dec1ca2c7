#!/usr/bin/env bash
# Fails when an engine source includes a game header: the engine must stay game-agnostic.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include\s*[<"](foundation|profile|vehicles|race|frontend|services|scenes|app)/' engine/ || true)
if [ -n "$bad" ]; then
  echo "engine/ includes game headers:"; echo "$bad"; exit 1
fi
echo "layers: engine/ includes no game header"
