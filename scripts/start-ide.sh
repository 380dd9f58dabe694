#!/usr/bin/env bash
# Starts the IDE from a build folder.
build=${1:-build}
if [ ! -x "$build/bin/korvane" ]; then
  echo "The IDE (korvane) is not built yet: run 'make run' to build and start it."
  exit 1
fi
# Without a desktop Qt cannot open its window and would abort with a plugin error.
if [ -z "$QT_QPA_PLATFORM" ] && [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "korvane needs a graphical desktop, and none was found (DISPLAY and WAYLAND_DISPLAY are not set)."
  echo "Start 'make run' from a desktop session, or over 'ssh -X' with an X server on your side."
  exit 1
fi
"$build/bin/korvane"
code=$?
if [ $code -eq 134 ]; then
  echo "korvane could not open its window on display '${DISPLAY:-$WAYLAND_DISPLAY}' (see Qt's message above)."
fi
exit $code
