#!/usr/bin/env bash
# Registers the stand-in accounting server in the project's Wine prefix, so
# that the console can create CoRoroDuroAdmin.
#
#   scripts/register-server.sh dll|exe [BUILD_DIR] [-- SWITCHES...]
#   scripts/register-server.sh --unregister dll|exe [BUILD_DIR]
#
# BUILD_DIR is a Windows build tree (default build/win). SWITCHES are
# recorded with the EXE's registration (/Test, /Data=Z:/path/file.xml); the
# DLL takes its data file from RORODURO_DATA in the client's environment or
# uses RoroDuro.xml beside itself (the build copies the demo data there).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
action=register
if [[ ${1:-} == --unregister ]]; then
  action=unregister
  shift
fi
form=${1:-}
[[ $form == dll || $form == exe ]] || { echo "usage: $0 [--unregister] dll|exe [BUILD_DIR] [-- SWITCHES...]" >&2; exit 2; }
shift
build=$root/build/win
if [[ $# -gt 0 && $1 != -- ]]; then
  build=$(cd "$1" && pwd)
  shift
fi
[[ ${1:-} == -- ]] && shift

module=$build/server/rorodurosrv.$form
[[ -f $module ]] || { echo "register-server: $module is not built" >&2; exit 1; }
# Wine sees the Unix root as drive Z:.
windows_path="Z:${module//\//\\}"

if [[ $form == dll ]]; then
  flags=(/s)
  [[ $action == unregister ]] && flags+=(/u)
  "$root/scripts/wine-run" regsvr32 "${flags[@]}" "$windows_path"
elif [[ $action == unregister ]]; then
  "$root/scripts/wine-run" "$module" /UnregServer
else
  "$root/scripts/wine-run" "$module" /RegServer "$@"
fi
echo "register-server: ${action}ed $module"
