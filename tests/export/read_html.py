# Parses an HTML export with html5lib (reporting every parse error but the missing doctype) and
# compares the text of the body cells, row by row, with the expected JSON (<BR> read as "\n").
# Usage: read_html.py FILE ENCODING EXPECTED.json
import json, sys
import html5lib

path, encoding, expected = sys.argv[1:4]
with open(path, "rb") as f:
    raw = f.read()
parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
doc = parser.parse(raw, override_encoding=encoding)
errors = [e for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
def text(el):
    out = el.text or ""
    for child in el:
        out += "\n" if child.tag == "br" else text(child)
        out += child.tail or ""
    return out
rows = []
for tbody in doc.iter("tbody"):
    for tr in tbody.iter("tr"):
        rows.append([text(td) for td in tr if td.tag in ("td", "th")])
with open(expected, encoding="utf-8") as f:
    want = json.load(f)
if errors:
    print("errors", errors)
elif rows == want:
    print("OK")
else:
    print("got ", json.dumps(rows, ensure_ascii=True))
    print("want", json.dumps(want, ensure_ascii=True))
