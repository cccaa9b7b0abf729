"""read_run: the record of a run (run.json) as a dict."""

import json
import os

RECORD = "run.json"


def read_run(folder):
    """The run.json of a results folder (from its processed/), of that
    processed/ itself, or of a campaign's output folder, as a dict: version,
    commit, command_line, started and ended (UTC, ISO 8601), base (the folder
    the paths are relative to), options, inputs, outputs (with their SHA-256),
    warnings, check (the design check's rows, or None) and exit_code.
    Raises FileNotFoundError naming the places looked in when there is none.
    """
    tried = [os.path.join(folder, RECORD), os.path.join(folder, "processed", RECORD)]
    for path in tried:
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                return json.load(f)
    raise FileNotFoundError("no run record in %s: neither %s exists (kelvaPost.x writes it after a statistics "
                            "command, -print or a campaign merge)" % (folder, " nor ".join(tried)))
