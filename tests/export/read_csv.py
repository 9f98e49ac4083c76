# Reads a delimited export with Python's csv module and compares its rows with the expected JSON.
# Usage: read_csv.py FILE ENCODING DELIMITER EXPECTED.json
import csv, json, sys

path, encoding, delimiter, expected = sys.argv[1:5]
with open(path, encoding=encoding, newline="") as f:
    rows = [row for row in csv.reader(f, delimiter=delimiter, quotechar='"', doublequote=True, strict=True)]
with open(expected, encoding="utf-8") as f:
    want = json.load(f)
if rows == want:
    print("OK")
else:
    print("got ", json.dumps(rows, ensure_ascii=True))
    print("want", json.dumps(want, ensure_ascii=True))
