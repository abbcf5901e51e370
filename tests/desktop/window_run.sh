#!/bin/sh
# Runs under xvfb-run: starts belvu in a window, prints the window's size once it is shown,
# then asks it to close as a desk-top would (SIGTERM arrives as a quit request) and prints
# its exit status. Its standard error goes to $BELVU_ERR, its output nowhere.
program=$1
shift
"$program" "$@" >/dev/null 2>"$BELVU_ERR" &
pid=$!
tries=0
while ! xwininfo -name Belvu >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "no window"
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo "exit $?"
    exit 0
  fi
  sleep 0.1
done
xwininfo -name Belvu | sed -n 's/^ *\(Width\|Height\): *\([0-9]*\)$/\1 \2/p'
sleep 1
kill -TERM "$pid"
wait "$pid"
echo "exit $?"
