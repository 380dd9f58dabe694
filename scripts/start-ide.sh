#!/usr/bin/env bash
# Starts the IDE from a build folder.
build=${1:-build}
if [ ! -x "$build/bin/korvane" ]; then
  echo "The IDE (korvane) is not built yet: only the libraries and the tests exist so far."
  exit 0
fi
exec "$build/bin/korvane"
