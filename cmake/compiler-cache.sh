#!/bin/sh
# Compiler launcher: everything goes through the compiler cache but precompiled headers. The
# cache keys a header built from CMake's forced include by that include's text alone, not by
# the headers behind it, so a changed header could come back as the previous build's .gch.
cache=$1
shift
for arg in "$@"; do
  case $arg in
    *.gch) exec "$@" ;;
  esac
done
exec "$cache" "$@"
