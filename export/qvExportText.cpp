// Delimited and fixed-width text: one line per record, optionally after a line of titles.
#include "export/qvExportWriters.h"
#include "foundation/qvStr.h"

namespace qv::qvExportWriters {

using namespace fmx;

namespace {

// Text filled with blanks to Width: after it for left-aligned columns, before it otherwise.
String Pad(const String& S, int32_t Width, bool Left) {
  if (static_cast<int32_t>(S.size()) >= Width) return S;
  const String Blanks(static_cast<std::size_t>(Width) - S.size(), u' ');
  return Left ? S + Blanks : Blanks + S;
}

// A fixed-width line holds one record: a line break inside a value becomes one blank.
String OneLine(const String& S) {
  if (S.find_first_of(u"\r\n") == String::npos) return S;
  String R;
  R.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == u'\r' && I + 1 < S.size() && S[I + 1] == u'\n') ++I;
    R += (S[I] == u'\r' || S[I] == u'\n') ? u' ' : S[I];
  }
  return R;
}

String TitleText(TqvGridColumn* C) { return strReplaceChar(C->Title(), u'~', u' '); }

String Line(TExportRun& R, bool Header) {
  TqvExportOptions* O = R.Opt;
  const String Delim = O->GetDelimiter();
  const bool Fixed = Delim.empty();
  String L;
  if (R.Has(TqvExportSaveOption::ShowRecordNo)) {
    if (!Fixed) L = O->AddQuotes(Header ? String(u"#") : IntStr(R.RowNo)) + Delim;
    else L = Pad(Header ? String(u"#") : O->AddQuotes(IntStr(R.RowNo)), 8, false) + u" ";
  }
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    TqvGridColumn* C = R.Cols[I];
    const String Title = TitleText(C);
    String Cell = Header ? Title : CellText(R, I);
    if (Fixed) {
      Cell = O->AddQuotes(OneLine(Cell));
      const bool Left = C->Alignment() == TAlignment::taLeftJustify;
      // A column's width in characters is measured once per export.
      if (R.CharWidths.size() < R.Cols.size()) R.CharWidths.assign(R.Cols.size(), -1);
      if (R.CharWidths[I] < 0) R.CharWidths[I] = C->GetCharWidth();
      int32_t W = R.CharWidths[I] + O->QuotesPad();
      if (!Header) W = std::max<int32_t>(W, static_cast<int32_t>(Title.size()) + O->QuotesPad());
      L += Pad(Cell, W, Left);
    } else {
      L += O->AddQuotes(Cell);
    }
    if (I + 1 < R.Cols.size()) L += Fixed ? String(u" ") : Delim;
  }
  return L + u"\r\n";
}

}  // namespace

String WriteTextHeader(TExportRun& R) { return Line(R, true); }
String WriteTextDataRow(TExportRun& R) { return Line(R, false); }

}  // namespace qv::qvExportWriters
