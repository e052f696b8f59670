#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what lands there; the installed solver
# answers a quip.
# Usage: check_install_tree.sh BUILD_DIR SCRATCH_DIR EXPECTED_FILES
set -euo pipefail
build=$1 scratch=$2 expected=$3
source "$(dirname "$0")/common.sh"

rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
check_file_list "$scratch/usr" "$expected"
check_desktop_files "$scratch/usr"
check_solver "$scratch/usr"
echo "install tree OK"
