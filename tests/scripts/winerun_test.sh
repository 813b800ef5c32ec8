#!/bin/bash
# The test emulator (cmake/winerun.in) built around fake_wine.sh: a start that Wine gave up
# (no output at all, exit code 1) is made once more and said on standard error; every other
# ending is passed on after one start. Usage: winerun_test.sh WRAPPER PREFIX (the prefix the
# wrapper was made for).
set -u
wrapper=$1
prefix=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FAKE_WINE_CALLS=$work/calls
failed=0

# plan | expected calls | expected exit code | retry note expected (1/0)
cases=(
  "silent:1 out:0|2|0|1"
  "silent:1 out:3|2|3|1"
  "silent:1 silent:1|2|1|1"
  "silent:3|1|3|0"
  "silent:66|1|66|0"
  "silent:0|1|0|0"
  "out:1|1|1|0"
  "err:1|1|1|0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r plan calls code note <<<"$c"
  : >"$FAKE_WINE_CALLS"
  FAKE_WINE_PLAN=$plan bash "$wrapper" prog.exe "two words" >"$work/out" 2>"$work/err"
  rc=$?
  got_calls=$(wc -l <"$FAKE_WINE_CALLS")
  got_note=0
  grep -q '^winerun: Wine did not start prog.exe' "$work/err" && got_note=1
  notes=$(grep -c '^winerun:' "$work/err")
  if [ "$rc:$got_calls:$got_note" != "$code:$calls:$note" ] || [ "$notes" -gt 1 ]; then
    echo "FAIL [$plan]: exit $rc, $got_calls calls, $notes notes; expected exit $code," \
      "$calls calls, note $note"
    failed=1
  fi
  # The last call's output reaches the caller on the stream it was written to.
  case ${plan##* } in
  out:*)
    [ "$(cat "$work/out")" = "[prog.exe][two words]" ] || { echo "FAIL [$plan]: stdout $(cat "$work/out")"; failed=1; }
    grep -qx 'fake error line' "$work/err" || { echo "FAIL [$plan]: no stderr line"; failed=1; }
    ;;
  *) [ ! -s "$work/out" ] || { echo "FAIL [$plan]: stdout $(cat "$work/out")"; failed=1; } ;;
  esac
done

# Every call runs under the build's prefix.
[ "$(sort -u "$FAKE_WINE_CALLS")" = "$prefix" ] ||
  { echo "FAIL: prefix $(sort -u "$FAKE_WINE_CALLS")"; failed=1; }

# A process left holding the output open holds neither the wrapper nor the pipe the test runner
# reads the wrapper's output from.
: >"$FAKE_WINE_CALLS"
start=$SECONDS
FAKE_WINE_PLAN=service:1 bash "$wrapper" prog.exe 2>&1 | cat >"$work/out"
rc=${PIPESTATUS[0]}
[ -s "$FAKE_WINE_CALLS.service" ] && kill "$(cat "$FAKE_WINE_CALLS.service")" 2>/dev/null
if [ $rc != 1 ] || [ $((SECONDS - start)) -gt 20 ] || [ "$(wc -l <"$FAKE_WINE_CALLS")" != 1 ]; then
  echo "FAIL: with a service left running: exit $rc after $((SECONDS - start)) s"
  failed=1
fi

# A wrapper killed as ctest kills a test at its time-out takes the program with it.
: >"$FAKE_WINE_CALLS"
FAKE_WINE_PLAN=hang bash "$wrapper" prog.exe >"$work/out" 2>/dev/null &
wrapper_pid=$!
for _ in $(seq 100); do [ -s "$work/out" ] && break; sleep 0.05; done
program=$(head -n1 "$work/out")
{
  kill -KILL $wrapper_pid
  wait $wrapper_pid
} 2>/dev/null
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
if [ -z "$program" ] || kill -0 "$program" 2>/dev/null; then
  echo "FAIL: the program (pid ${program:-none}) outlived its killed wrapper"
  [ -n "$program" ] && kill "$program"
  failed=1
fi

[ $failed = 0 ] && echo "winerun: all cases passed"
exit $failed
