"""run.json as the program writes it: on a copy of the example (-range -stats
-check, an unknown option for a warning) it is valid against
docs/run.schema.json, every file the run put into processed/ is listed with
the SHA-256 that hashlib gives, the inputs are the folder's with the
right digests, the check's rows are check.dat's and the warning is there; a
run that writes nothing into processed/ leaves none; a campaign's record lies
in its output folder, and a second merge does not call it a leftover.
read_run finds each record from every folder it is documented to take.

    runRecordTest.py <kelvaPost.x> <example results folder> <makeExample> <source folder>
"""
import hashlib
import types
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TIMEOUT = 120


def validate(value, schema, root, where="run.json"):
    """The errors of value against the part of JSON Schema that docs/run.schema.json uses."""
    if "$ref" in schema:
        return validate(value, root["$defs"][schema["$ref"].rsplit("/", 1)[-1]], root, where)
    errors = []
    kinds = {"object": dict, "array": list, "string": str, "boolean": bool, "null": type(None)}
    if "type" in schema:
        allowed = schema["type"] if isinstance(schema["type"], list) else [schema["type"]]

        def fits(kind):
            if kind == "integer":
                return isinstance(value, int) and not isinstance(value, bool)
            if kind == "number":
                return isinstance(value, (int, float)) and not isinstance(value, bool)
            return isinstance(value, kinds[kind])
        if not any(fits(k) for k in allowed):
            return ["%s: %r is not of type %s" % (where, value, allowed)]
    if "const" in schema and value != schema["const"]:
        errors.append("%s: %r is not %r" % (where, value, schema["const"]))
    if "enum" in schema and value not in schema["enum"]:
        errors.append("%s: %r is not one of %s" % (where, value, schema["enum"]))
    if isinstance(value, str):
        if "pattern" in schema and not re.search(schema["pattern"], value):
            errors.append("%s: %r does not match %s" % (where, value, schema["pattern"]))
        if len(value) < schema.get("minLength", 0):
            errors.append("%s: %r is too short" % (where, value))
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        if "minimum" in schema and value < schema["minimum"]:
            errors.append("%s: %r is below %r" % (where, value, schema["minimum"]))
        if "exclusiveMinimum" in schema and value <= schema["exclusiveMinimum"]:
            errors.append("%s: %r is not above %r" % (where, value, schema["exclusiveMinimum"]))
    if isinstance(value, list):
        if len(value) < schema.get("minItems", 0):
            errors.append("%s: fewer than %d items" % (where, schema["minItems"]))
        for i, item in enumerate(value):
            errors += validate(item, schema.get("items", {}), root, "%s[%d]" % (where, i))
    if isinstance(value, dict):
        errors += ["%s: %s is missing" % (where, key) for key in schema.get("required", []) if key not in value]
        properties = schema.get("properties", {})
        extra = schema.get("additionalProperties", True)
        for key, item in value.items():
            if key in properties:
                errors += validate(item, properties[key], root, "%s.%s" % (where, key))
            elif extra is False:
                errors.append("%s: %s is not allowed" % (where, key))
            elif isinstance(extra, dict):
                errors += validate(item, extra, root, "%s.%s" % (where, key))
    return errors


def run(args, expect=0):
    try:
        done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        sys.exit("FAILED: %s did not end within %d s" % (" ".join(args), TIMEOUT))
    if done.returncode != expect:
        sys.exit("FAILED: %s ended with %d, not %d\n%s" % (" ".join(args), done.returncode, expect, done.stdout))
    return done.stdout


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def files_under(folder, top):
    return sorted(os.path.relpath(os.path.join(d, n), top) for d, _, names in os.walk(folder) for n in names)


class checker:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)


def check_digests(c, record, what):
    for f in record["outputs"] + [i for i in record["inputs"] if "sha256" in i]:
        path = os.path.join(record["base"], f["path"])
        c.expect(os.path.isfile(path) and f["sha256"] == sha256(path) and f["size"] == os.path.getsize(path),
                 "%s: %s listed with %s, %d bytes" % (what, f["path"], f["sha256"], f["size"]))


def check_folder_run(c, exe, example, work, schema, kelvapost):
    folder = os.path.join(work, "results")
    shutil.copytree(example, folder)
    design = os.path.join(work, "design.txt")
    with open(design, "w") as f:
        f.write("line cable1 chain R4 0.07\nline cable2 mbs 1.5e5\nuls 1.1 1.5\n")
    # -dt 0.5 on times stored every second: the warning of times not stored goes into the record.
    args = [exe, folder, "-range", "-stats", "-check", design, "-duration", "600", "-dt", "0.5"]
    run(args)
    processed = os.path.join(folder, "processed")
    with open(os.path.join(processed, "run.json")) as f:
        record = json.load(f)
    errors = validate(record, schema, schema)
    c.expect(not errors, "run.json against the schema: %s" % errors[:5])
    broken = dict(record, outputs=[{"path": "x", "size": -1, "sha256": "ABC"}])
    del broken["warnings"]
    c.expect(len(validate(broken, schema, schema)) == 3, "the validator finds the three faults of a broken record")
    c.expect(record["command_line"] == args, "the command line as given: %s" % record["command_line"])
    c.expect(record["base"] == os.path.realpath(folder) or record["base"] == folder, "base %s" % record["base"])
    c.expect(record["started"] <= record["ended"], "started %s, ended %s" % (record["started"], record["ended"]))
    c.expect(record["exit_code"] == 0, "exit code %s" % record["exit_code"])
    c.expect(record["options"]["duration_s"] == 600 and record["options"]["check"] == design,
             "options: %s" % record["options"])
    written = files_under(processed, folder)
    listed = sorted(o["path"] for o in record["outputs"])
    c.expect(listed == [w for w in written if w != "processed/run.json"],
             "every output but run.json listed: %s, the folder holds %s" % (listed, written))
    check_digests(c, record, "folder run")
    roles = {}
    for i in record["inputs"]:
        roles.setdefault(i["role"], []).append(i["path"])
    records = sorted(n for n in os.listdir(folder) if n.endswith(".dat") and n != "time.dat")
    c.expect(roles.get("setup") == ["setup.txt"] and roles.get("times") == ["time.dat"],
             "setup.txt and time.dat among the inputs: %s" % roles)
    c.expect(roles.get("record") == records, "the record files %s, listed %s" % (records, roles.get("record")))
    c.expect(roles.get("design") == [os.path.relpath(design, folder)], "the design file: %s" % roles.get("design"))
    c.expect(all("modified" in i and "sha256" not in i for i in record["inputs"] if i["role"] == "record"),
             "record files with their modification time, not hashed")
    with open(os.path.join(processed, "check.dat")) as f:
        rows = [line.rstrip("\n").split("\t") for line in f if not line.startswith("%")]
    got = [(r["line"], r["limit_state"], r["result"]) for r in record["check"]]
    # The result is the column before the note.
    c.expect(got == [(r[0], r[1], r[-2].lower()) for r in rows], "check rows %s, check.dat %s" % (got, rows))
    c.expect(any("are not stored" in w for w in record["warnings"]), "the warning given: %s" % record["warnings"])
    for place in (folder, processed):
        c.expect(kelvapost.read_run(place) == record, "read_run(%s) reads the record" % place)

    bare = os.path.join(work, "bare")
    shutil.copytree(example, bare)
    run([exe, bare, "-vtk"])
    c.expect(not os.path.exists(os.path.join(bare, "processed", "run.json")), "no run.json after -vtk alone")
    try:
        kelvapost.read_run(bare)
        c.expect(False, "read_run raises where there is no record")
    except FileNotFoundError as e:
        c.expect("run.json" in str(e), "the error names run.json: %s" % e)


def check_campaign(c, exe, make_example, work, schema, kelvapost):
    lines = []
    for seed in (1, 2):
        name = "s%d" % seed
        run([make_example, os.path.join(work, name), "irregular", str(seed), "20", "1"])
        lines.append("%s %s 100 sea" % (name, name))
    campaign = os.path.join(work, "camp.txt")
    with open(campaign, "w") as f:
        f.write("\n".join(lines) + "\n")
    run([exe, campaign, "-campaign", "-range", "-j", "2"])
    out = os.path.join(work, "camp_campaign")
    with open(os.path.join(out, "run.json")) as f:
        record = json.load(f)
    errors = validate(record, schema, schema)
    c.expect(not errors, "the campaign's run.json against the schema: %s" % errors[:5])
    c.expect(record["base"] in (out, os.path.realpath(out)), "the campaign's base %s" % record["base"])
    merged = [w for w in files_under(out, out) if w != "run.json" and not w.startswith("cases" + os.sep)]
    c.expect(sorted(o["path"] for o in record["outputs"]) == merged,
             "the merge's outputs %s, listed %s" % (merged, [o["path"] for o in record["outputs"]]))
    check_digests(c, record, "campaign")
    setups = sorted(i["path"] for i in record["inputs"] if i["role"] == "setup")
    c.expect(setups == ["../s1/setup.txt", "../s2/setup.txt"], "every case's setup.txt: %s" % setups)
    c.expect([i["path"] for i in record["inputs"] if i["role"] == "campaign"] == ["../camp.txt"],
             "the campaign file among the inputs")
    c.expect(kelvapost.read_run(out) == record, "read_run on the campaign's output folder")
    again = run([exe, campaign, "-campaign", "-range", "-merge"])
    c.expect("run.json" not in again, "a second merge does not warn of run.json:\n%s" % again)


def main():
    exe, example, make_example, source = sys.argv[1:5]
    with open(os.path.join(source, "docs", "run.schema.json")) as f:
        schema = json.load(f)
    # read_run needs the standard library only, so its module is loaded without the package's pandas.
    path = os.path.join(source, "python", "kelvapost", "run.py")
    kelvapost = types.ModuleType("kelvapost_run")
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), kelvapost.__dict__)
    c = checker()
    work = tempfile.mkdtemp(prefix="kelva_record")
    try:
        check_folder_run(c, exe, example, work, schema, kelvapost)
        check_campaign(c, exe, make_example, work, schema, kelvapost)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in c.failures:
        print("FAILED: " + f)
    if not c.failures:
        print("PASSED: run.json of a folder run and of a campaign, valid, complete and with matching digests")
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
