#!/bin/bash
# Stands in for the Wine loader in the wrapper's tests. Call N of a test plays the Nth word of
# FAKE_WINE_PLAN: silent:CODE ends with CODE and prints nothing, out:CODE prints its arguments
# on standard output and a line on standard error first, err:CODE prints on standard error
# only, hang prints its pid and waits, service:CODE prints a line and leaves a process holding
# its output open (pid in FAKE_WINE_CALLS.service), as a Wine service started by a program
# does. Each call appends a line to FAKE_WINE_CALLS.
echo "$WINEPREFIX" >>"$FAKE_WINE_CALLS"
read -r -a plan <<<"$FAKE_WINE_PLAN"
step=${plan[$(($(wc -l <"$FAKE_WINE_CALLS") - 1))]}
case $step in
silent:*) ;;
out:*)
  printf '[%s]' "$@"
  echo
  echo "fake error line" >&2
  ;;
err:*) echo "fake error line" >&2 ;;
service:*)
  echo "started a service"
  sleep 30 &
  echo $! >"$FAKE_WINE_CALLS.service"
  ;;
hang)
  echo $$
  exec sleep 60
  ;;
esac
exit "${step#*:}"
