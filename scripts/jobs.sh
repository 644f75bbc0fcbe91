# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the scripts: how many jobs a build or a test run may take at
# once. KARVOSEL_JOBS sets it (a whole number from 1 up), to leave room on a
# shared machine; by default every processor.
if [[ -n "${KARVOSEL_JOBS:-}" ]]; then
  if [[ ! "$KARVOSEL_JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "KARVOSEL_JOBS must be a whole number from 1 up, not '$KARVOSEL_JOBS'" >&2
    exit 2
  fi
  jobs=$KARVOSEL_JOBS
else
  jobs=$(nproc)
fi
