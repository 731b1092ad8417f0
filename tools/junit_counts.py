#!/usr/bin/env python3
"""Counts a ctest JUnit report: prints "passed failed skipped" on stdout, and on stderr a line
for each failure and skip, with the end of the first failures' output.

Usage: junit_counts.py REPORT.xml CTEST.log CTEST_EXIT_STATUS"""
import sys, xml.etree.ElementTree as ET
path, log, rc = sys.argv[1], sys.argv[2], int(sys.argv[3])
def say(line): print(line, file=sys.stderr)
try:
    suite = ET.parse(path).getroot()
except (OSError, ET.ParseError) as e:
    say(f"   no test report from ctest ({e}); see {log}")
    print(0, 1, 0); sys.exit()
passed, failed, skipped = 0, [], 0
for case in suite.iter('testcase'):
    name, status = case.get('name'), case.get('status')
    skip = case.find('skipped')
    why = skip.get('message', '') if skip is not None else ''
    if status == 'run':
        passed += 1
    elif status == 'disabled':
        skipped += 1; say(f"   skipped {name}: disabled")
    elif status == 'notrun' and why.startswith('SKIP_'):
        # A test that asked to be skipped; GoogleTest's reason follows its "Skipped" line.
        out = (case.findtext('system-out') or '').splitlines()
        reason = next((b for a, b in zip(out, out[1:]) if a.endswith(': Skipped')), why)
        skipped += 1; say(f"   skipped {name}: {reason.strip()}")
    else:
        # ctest counts tests that could not run (no executable, missing files) as failures,
        # although the report's "failures" attribute leaves them out.
        failed.append(case)
        say(f"   FAILED {name}" + (f": {why}" if why else ""))
for case in failed[:3]:
    out = (case.findtext('system-out') or '').rstrip().splitlines()
    # Of a GoogleTest run, what the test said between its RUN and FAILED lines.
    run = [i for i, line in enumerate(out) if line.startswith('[ RUN      ]')]
    if run:
        out = out[run[-1] + 1:]
        out = out[:next((i for i, line in enumerate(out) if line.startswith('[  FAILED  ]')), len(out))]
    tail = out[-15:]
    if tail:
        say(f"   --- the end of {case.get('name')}'s output:")
        for line in tail: say(f"   | {line}")
total = passed + len(failed) + skipped
if total == 0:
    say("   no tests ran")
    failed.append(None)
elif rc != 0 and not failed:
    say(f"   ctest ended with status {rc}")
    failed.append(None)
if failed:
    say(f"   all of ctest's output: {log}")
print(passed, len(failed), skipped)
