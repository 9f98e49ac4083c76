# Reads a spreadsheet XML export with Python's XML parser and compares the Data texts of the rows
# after the title row with the expected JSON (a cell without Data reads as "").
# Usage: read_xml.py FILE EXPECTED.json
import json, sys
import xml.etree.ElementTree as ET

ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
path, expected = sys.argv[1:3]
root = ET.parse(path).getroot()
rows = []
for row in root.iterfind(".//ss:Table/ss:Row", ns):
    cells = []
    for cell in row.iterfind("ss:Cell", ns):
        data = cell.find("ss:Data", ns)
        cells.append("" if data is None else (data.text or ""))
    rows.append(cells)
with open(expected, encoding="utf-8") as f:
    want = json.load(f)
if rows[1:] == want:
    print("OK")
else:
    print("got ", json.dumps(rows[1:], ensure_ascii=True))
    print("want", json.dumps(want, ensure_ascii=True))
