// The export's writers and the state of one export that they share (the driver's locals).
// Internal to export/: each format's writer lives in its own source file.
#pragma once

#include <vector>

#include "export/qvExport.h"
#include "scrollgrid/qvDataGrid.h"

namespace qv::qvExportWriters {

// One export run: the options, the grid, and the columns chosen for export (column references,
// resolved once, so that a renamed or duplicated field name cannot pick another column).
struct TExportRun {
  TqvExportOptions* Opt = nullptr;
  TqvDataGrid* Grid = nullptr;
  std::vector<TqvGridColumn*> Cols;  // the exported columns, in grid column order
  // Per exported column, the data set's field when a cell can be read from it directly (rows
  // from a data set, the field found, no display format, not a memo); else null and the cell
  // is read through the column.
  std::vector<fmx::TField*> Direct;
  std::vector<int32_t> CharWidths;  // fixed-width text: each exported column's width in characters
  std::vector<int32_t> DataFonts;   // SYLK without DynamicColors: each column's data font number
  std::vector<String> FormatList;   // SYLK: the picture number of exported column i
  int32_t RecCount = 0;             // the grid's record count before the header
  int32_t WidthSum = 0;             // sum of Width + 5 over the exported columns
  int32_t RowNo = 0;                // the row being written, from 1
  std::vector<String> FontList;     // SYLK: the font records, numbered by position

  bool Has(TqvExportSaveOption O) const { return Opt->Options().Contains(O); }
};

String WriteTextHeader(TExportRun& R);
String WriteTextDataRow(TExportRun& R);

String WriteHTMLHeader(TExportRun& R);
String WriteHTMLDataRow(TExportRun& R);
String WriteHTMLNoRecords(TExportRun& R);
String HTMLFooter();

String WriteSYLKHeader(TExportRun& R);
String WriteSYLKDataRow(TExportRun& R);
// Completes the SYLK header once the rows are written: the row count in the bounds record and
// the font records before it.
String FinishSYLKHeader(TExportRun& R, const String& Head);

String WriteXMLHeader(TExportRun& R);
String WriteXMLDataRow(TExportRun& R);
String XMLFooter();

// Shared helpers.
// The name of the character set the output's bytes are in (HTML and XML declare it).
String CharsetName(TqvGridExportType T, TqvGridExportEnocodingType E);
// The text of exported column I's value at the current record: its display text, but a memo's
// whole text (a memo field displays only a placeholder).
String CellText(const TExportRun& R, std::size_t I);
// Exported column I's value at the current record (empty for a NULL).
fmx::TValue CellValue(const TExportRun& R, std::size_t I);
String IntStr(int64_t V);
// The shortest text that reads back as exactly V, with "." as its decimal separator.
String NumberText(double V);
// A number's text with "." as its decimal separator, whatever the locale.
String DotDecimal(const String& S);
// Whether V is a day the calendar holds once its time is rounded to the millisecond (1 Jan 0001
// to 31 Dec 9999), which a date cell can carry. A date-time that is none (NaN, an infinity, a
// day past the range) and a number no spreadsheet holds (NaN, an infinity) are written as the
// grid's text in a text cell instead, so that no reader takes them for 0 or a day in 1899.
bool IsCalendarDate(double V);

}  // namespace qv::qvExportWriters
