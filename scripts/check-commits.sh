#!/usr/bin/env bash
# Fails when a commit made since the rule was set has a subject longer than
# 72 characters (merges aside: git writes their subjects). Older commits
# are left as they were written.
set -euo pipefail
cd "$(dirname "$0")/.."
since="2027-01-05T01:00:00Z"
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "commits: not a git checkout, nothing to check"
  exit 0
fi
long="$(git log --no-merges --since="$since" --format='%h %s' | awk '{ subject = substr($0, index($0, " ") + 1) } length(subject) > 72')"
if [ -n "$long" ]; then
  echo "commits: subjects longer than 72 characters (CONTRIBUTING.md, Commits):" >&2
  echo "$long" >&2
  exit 1
fi
echo "commits: every subject since $since within 72 characters"
