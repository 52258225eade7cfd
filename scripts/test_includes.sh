#!/usr/bin/env bash
# The include checks of the test command. Fails when a test file includes a header of a folder above its own (each
# folder's tests use that folder, the folders below it: the floors of docs/architecture.md, and TestSupport), when a
# file of the device links (VAQClientComponent) includes a window library, or when a model file includes the hardware
# database object or its records. Prints each such include with file and line under the heading of its check.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0

# Prints the heading and the includes, and marks the run failed, when there are any.
report() { # heading, includes
  [ -n "$2" ] || return 0
  echo "$1"
  echo "$2" | sed 's/^/  /'
  failed=1
}

# Each folder with the folders it may include directly; what those may include is allowed too.
floors='
Platform:
VAQUtil: Platform
VAQData/Core: VAQUtil
VAQData/Values: VAQData/Core
VAQData/Containers: VAQData/Values
VAQData/Properties: VAQData/Containers
VAQData/Filters: VAQData/Properties
VAQData/Identifiers: VAQData/Filters
VAQData/Edit: VAQData/Identifiers
VAQData/Passes: VAQData/Edit
VAQData: VAQData/Passes
HWDB/Core: VAQData
HWDB/Expr: HWDB/Core
HWDB/Records: HWDB/Expr
HWDB/Views: HWDB/Records
HWDB/Classes: HWDB/Views
HWDB/DataSet: HWDB/Classes
HWDB/XMLParser: HWDB/DataSet
HWDB/Database: HWDB/XMLParser
HWDB: HWDB/Database
Shared/Services: HWDB
Shared/Web: Shared/Services
VAQInstaller: Shared/Web
VAQDSPData: VAQInstaller
VAQPXData/Intf: VAQDSPData
VAQPXData/Base: VAQPXData/Intf
VAQPXData/Ids: VAQPXData/Base
VAQPXData/Keys: VAQPXData/Ids
VAQPXData/IO: VAQPXData/Keys
VAQPXData/Logic: VAQPXData/Ids
VAQPXData/Audio: VAQPXData/Ids
VAQPXData/Global: VAQPXData/Ids
VAQPXData/TFT: VAQPXData/Keys VAQPXData/Global
VAQPXData/Devices: VAQPXData/Audio VAQPXData/IO
VAQPXData/Mixer: VAQPXData/Devices VAQPXData/Logic
VAQPXData/Fitter: VAQPXData/Base
VAQPXData/Wizard: VAQPXData/Ids
VAQPXData/Project: VAQPXData/Mixer VAQPXData/TFT VAQPXData/Fitter VAQPXData/Wizard
VAQPXLogic/Framework: VAQPXData/Project
VAQPXLogic/Nodes: VAQPXLogic/Framework
Components/Controls/Core: VAQPXLogic/Framework
Components/Controls/Qt: Components/Controls/Core
VAQPXLogic/PX: Components/Controls/Qt
Components/VAQPXControls/Core: VAQPXLogic/PX VAQPXLogic/Nodes
Components/VAQPXControls/Qt: Components/VAQPXControls/Core
Components/VAQClientControls: Components/Controls/Qt
Plexor: VAQPXLogic/PX Components/VAQPXControls/Qt Components/VAQClientControls
'

# The folder of a path: the deepest folder of the list above that holds it.
folder_awk='
function folder_of(path,   best, f) {
  best = ""
  for (f in below) if (index(path, f "/") == 1 && length(f) > length(best)) best = f
  return best
}
function close_over(f,   todo, n, i, g, h, k) {
  if (f in closed) return
  n = split(direct[f], todo, " ")
  for (i = 1; i <= n; i++) if (todo[i] != "") { close_over(todo[i]); allowed[f, todo[i]] = 1
    for (k in allowed) { split(k, h, SUBSEP); if (h[1] == todo[i]) allowed[f, h[2]] = 1 } }
  closed[f] = 1
}
'
up_includes=$(git ls-files -z --cached --others --exclude-standard -- '*/tests/*.cpp' '*/tests/*.h' |
  xargs -0 -r sh -c 'grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"" "$@" || true' includes |
  awk -v floors="$floors" "$folder_awk"'
BEGIN {
  n = split(floors, lines, "\n")
  for (i = 1; i <= n; i++) {
    if (lines[i] == "") continue
    split(lines[i], parts, ":")
    below[parts[1]] = 1; direct[parts[1]] = parts[2]
  }
  for (f in below) close_over(f)
  bad = 0
}
{
  file = $0; sub(/:.*/, "", file)
  header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
  own = file; sub(/\/tests\/.*/, "", own); own = folder_of(own "/x")
  if (own == "" || index(header, "TestSupport/") == 1 || index(header, "/") == 0) next
  to = folder_of(header)
  if (to == "" || to == own || ((own, to) in allowed)) next
  print "  " file ": " header " (" to " is not below " own ")"
  bad++
}
END { exit bad > 0 }' | sed 's/^  //' || true)
report "These test files include a folder above their own (see the floors in docs/architecture.md):" "$up_includes"

# The device links know no toolkit: their dialogs sit above them on the window side.
client_includes=$(git ls-files -z --cached --others --exclude-standard -- 'VAQClientComponent/*.cpp' \
  'VAQClientComponent/*.h' |
  xargs -0 -r grep -snE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(Components/[^"]*/Qt/|Components/VAQClientControls/|Plexor/)' ||
  true)
report "These files of VAQClientComponent include a window library (Components/*/Qt, Components/VAQClientControls, Plexor):" \
  "$client_includes"

# The model reaches the hardware database through its port and the interfaces of HWDB/Core (with the evaluator of
# HWDB/Expr), the fitter included: its records read their parts and resources through those too. No model file
# includes the database object, its records, views, classes, data set or import. The tests may build a database.
hwdb_includes=$(git ls-files -z --cached --others --exclude-standard -- 'VAQPXData/*.cpp' 'VAQPXData/*.h' \
  ':(exclude,glob)VAQPXData/**/tests/**' |
  xargs -0 -r grep -snE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"HWDB/' |
  grep -vE ':[[:space:]]*#[[:space:]]*include[[:space:]]*"HWDB/(Core|Expr)/' || true)
report "These model files include HWDB/Database, HWDB/Records or another HWDB folder above HWDB/Core and HWDB/Expr:" \
  "$hwdb_includes"

exit $failed
