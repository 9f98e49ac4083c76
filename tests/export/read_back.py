# Reads exports back with the real readers and compares them cell by cell with what was exported.
# Usage: read_back.py JOBS.json
# Each job: {"name", "kind": "csv"|"html"|"xml", "path", "encoding" (csv, html), "skip": rows to
# skip at the top, "want": rows of cells, "numbers": {column: "exact"|"approx"}}. A number column
# compares values: "exact" must be the same double, "approx" within 14 significant digits (what a
# spreadsheet shows); "skip" leaves the column out. Prints one line per job that differs, or "OK" when all agree.
import csv, json, sys
from decimal import Decimal, InvalidOperation


def read_csv(job):
    with open(job["path"], encoding=job["encoding"], newline="") as f:
        return list(csv.reader(f, delimiter=job.get("delimiter", ","), quotechar='"', doublequote=True, strict=True))


def read_html(job):
    import html5lib
    with open(job["path"], "rb") as f:
        raw = f.read()
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    # Without an override the parser finds the encoding itself (byte-order mark, then the META).
    enc = job.get("encoding")
    doc = parser.parse(raw, override_encoding=enc) if enc else parser.parse(raw)
    errors = [e for e in parser.errors if e[1] != "expected-doctype-but-got-start-tag"]
    if errors:
        raise ValueError("parse errors %r" % errors[:5])
    if not enc and job.get("charset") and parser.documentEncoding.lower() != job["charset"]:
        raise ValueError("read as %s, not %s" % (parser.documentEncoding, job["charset"]))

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
    return rows


def read_xml(job):
    import xml.etree.ElementTree as ET
    ns = {"ss": "urn:schemas-microsoft-com:office:spreadsheet"}
    root = ET.parse(job["path"]).getroot()
    rows = []
    for row in root.iterfind(".//ss:Table/ss:Row", ns):
        cells = []
        for cell in row.iterfind("ss:Cell", ns):
            data = cell.find("ss:Data", ns)
            cells.append("" if data is None else (data.text or ""))
        rows.append(cells)
    return rows


def same_number(got, want, mode):
    if got == want:
        return True
    try:
        g, w = Decimal(got.replace(",", "")), Decimal(want)
    except InvalidOperation:
        return False
    if not (g.is_finite() and w.is_finite()):  # NaN or an infinity: only the same text is the same
        return False
    if mode == "exact":
        return float(g) == float(w)
    return abs(g - w) <= abs(w) * Decimal("1e-14")


def compare(job, rows):
    want = job["want"]
    rows = rows[job.get("skip", 0):]
    if len(rows) != len(want):
        return "%d rows, want %d" % (len(rows), len(want))
    numbers = {int(k): v for k, v in job.get("numbers", {}).items()}
    for r, (got_row, want_row) in enumerate(zip(rows, want)):
        if len(got_row) != len(want_row):
            return "row %d: %r, want %r" % (r, got_row, want_row)
        for c, (g, w) in enumerate(zip(got_row, want_row)):
            if numbers.get(c) == "skip":
                continue
            if c in numbers and w != "":
                if not same_number(g, w, numbers[c]):
                    return "row %d col %d: %r, want %r" % (r, c, g, w)
            elif g != w:
                return "row %d col %d: %r, want %r" % (r, c, g[:300], w[:300])
    return None


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        jobs = json.load(f)
    failed = []
    for job in jobs:
        try:
            rows = {"csv": read_csv, "html": read_html, "xml": read_xml}[job["kind"]](job)
            diff = compare(job, rows)
        except Exception as e:  # a reader refusing the file is a difference too
            diff = "%s: %s" % (type(e).__name__, str(e)[:300])
        if diff:
            failed.append("%s: %s" % (job["name"], diff))
    print("\n".join(failed) if failed else "OK")


main()
