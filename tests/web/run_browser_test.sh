#!/usr/bin/env bash
# Builds the page from a native build's data and runs the browser test against that build's
# native belvu.   run_browser_test.sh NATIVE_BUILD PAGE_FOLDER WORK_FOLDER
set -euo pipefail
native=$(cd "$1" && pwd)
page=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/web.sh" "$native" "$page"
exec node "$here/browser_test.mjs" "$page" "$native/bin/belvu" "$page/data" "$work"
