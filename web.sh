#!/usr/bin/env bash
# Builds the browser page of Belvu and serves it on this machine; open the address it prints.
#   ./web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/web.sh
exec node scripts/serve.mjs build-web "${1:-8080}"
