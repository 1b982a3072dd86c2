#!/usr/bin/env bash
# Fails when a commit made since the rule was set has a subject longer than
# 72 characters (merges aside: git writes their subjects). Older commits
# are left as they were written.
set -euo pipefail
cd "$(dirname "$0")/.."
since="2027-01-05T01:00:00Z"
# Commits on main whose long subject can no longer be mended (main is never
# rewritten): the first 8 digits of each hash, with its subject's length.
# Nothing else is let by.
known_long=(
  b0b8a645  # 75: "Decisions: a SIP address is dialled as typed; events before ..."
  fe5ec601  # 75: "bench/README: figures of the run after the display's and ..."
)
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "commits: not a git checkout, nothing to check"
  exit 0
fi
long="$(git log --no-merges --since="$since" --format='%H %s' |
  awk -v known="${known_long[*]}" '
    BEGIN { n = split(known, k, " "); for (i = 1; i <= n; ++i) skip[k[i]] = 1 }
    { subject = substr($0, index($0, " ") + 1); hash = substr($1, 1, 8) }
    length(subject) > 72 && !(hash in skip) { print substr($1, 1, 7), subject }')"
if [ -n "$long" ]; then
  echo "commits: subjects longer than 72 characters (CONTRIBUTING.md, Commits):" >&2
  echo "$long" >&2
  exit 1
fi
echo "commits: every subject since $since within 72 characters"
