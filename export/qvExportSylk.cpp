// SYLK: a spreadsheet of text records carrying values, number pictures, fonts, alignments and
// column widths. The output is collected whole; the row count and the font records go in at the end.
// Text cells are always quoted (a bare 007 would read as the number 7), semicolons inside them
// are doubled, double quotes stay single, and a line break becomes one blank. NaN, infinities and
// date-times that are no calendar day are text cells holding the grid's text.
#include <cmath>

#include "export/qvExportWriters.h"
#include "foundation/qvStr.h"

namespace qv::qvExportWriters {

using namespace fmx;

namespace {

// A column without a field falls to ftUnknown and gets "General". Columns with a field get a
// number picture chosen by data type.
String Picture(TqvGridColumn* C) {
  TField* F = C->GetField();
  switch (F ? F->DataType() : ftUnknown) {
    case ftDateTime:
    case ftTimeStamp:
      return u"m/d/yyyy\\ h:mm\\ AM/PM";
    case ftTime:
      return u"h:mm\\ AM/PM";
    case ftCurrency:
      return u"\"$\"#,##0.00_);;[Red]\\(\"$\"#,##0.00\\)";
    case ftDate:
      return u"m/d/yyyy";
    default:
      return u"General";
  }
}

String Align(TTextAlign A) {
  switch (A) {
    case TTextAlign::Center:
      return u"C";
    case TTextAlign::Leading:
      return u"L";
    case TTextAlign::Trailing:
      return u"R";
  }
  return String();
}

// Maps the column's alignment to the same letters through the TTextAlign overload.
String Align(TAlignment A) {
  switch (A) {
    case TAlignment::taLeftJustify:
      return Align(TTextAlign::Leading);
    case TAlignment::taRightJustify:
      return Align(TTextAlign::Trailing);
    case TAlignment::taCenter:
      return Align(TTextAlign::Center);
  }
  return String();
}

// Size is in twentieths of a point, so 10 pt gives M200. The first style present adds ";S" plus
// its letter and later ones only their letter, so bold with italic gives ";SBI". No style adds
// nothing.
String FontRecord(const String& Family, float Size, TFontStyles Style) {
  String S = u"P;F" + Family + u";M" + IntStr(std::lround(Size * 20));
  bool Any = false;
  auto Letter = [&](TFontStyle St, const char16_t* L) {
    if (!Style.Contains(St)) return;
    S += Any ? String(L) : u";S" + String(L);
    Any = true;
  };
  Letter(TFontStyle::fsBold, u"B");
  Letter(TFontStyle::fsItalic, u"I");
  Letter(TFontStyle::fsUnderline, u"U");
  Letter(TFontStyle::fsStrikeOut, u"S");
  return S;
}

// The number of a font record, adding it to the list when it is new.
int32_t AddFont(std::vector<String>& List, const String& Record) {
  // Records are compared as whole strings, so a duplicate gets the existing number and identical
  // fonts share one record.
  for (std::size_t I = 0; I < List.size(); ++I)
    if (List[I] == Record) return static_cast<int32_t>(I);
  List.push_back(Record);
  return static_cast<int32_t>(List.size() - 1);
}

// The font starts from Base, then takes the settings' non-zero size, non-empty style and family,
// then with DynamicColors the custom drawing for record -1. No colour goes into a SYLK font record
// here.
int32_t CellFont(TExportRun& R, TqvGridColumn* C, const TFont* Base, const TqvOverrideStyleSettings* O) {
  String Family = Base->Family();
  float Size = Base->Size();
  TFontStyles Style = Base->Style();
  if (O->FontSize() != 0) Size = O->FontSize();
  if (!O->FontStyle().Empty()) Style = O->FontStyle();
  if (!O->FontFamily().empty()) Family = O->FontFamily();
  if (R.Has(TqvExportSaveOption::DynamicColors)) {
    const TqvCustomDrawAttributes* A = R.Grid->PerformCustomDrawForCell(C, -1, nullptr);
    if (A->FontSize != 0) Size = A->FontSize;
    if (!A->FontStyle.Empty()) Style = A->FontStyle;
    if (!A->FontFamily.empty()) Family = A->FontFamily;
  }
  return AddFont(R.FontList, FontRecord(Family, Size, Style));
}

// A text cell's value: one line, at most 255 characters, semicolons doubled, in double quotes.
String SylkText(String D) {
  String One;
  One.reserve(D.size());
  for (std::size_t I = 0; I < D.size(); ++I) {
    // A CRLF pair becomes one blank, as does a lone CR or LF.
    if (D[I] == u'\r' && I + 1 < D.size() && D[I + 1] == u'\n') ++I;
    One += (D[I] == u'\r' || D[I] == u'\n') ? u' ' : D[I];
  }
  // Cuts to 255 units, or to 254 when unit 254 is a high surrogate, so a pair is never split.
  // Semicolons are doubled only after the cut.
  if (One.size() > 255) One.resize(One[254] >= 0xD800 && One[254] <= 0xDBFF ? 254 : 255);  // no half character
  return u"\"" + strReplaceStrWithStr(One, u";", u";;") + u"\"";
}

bool SameFont(const TFont* A, const TFont* B) {
  return A->Family() == B->Family() && A->Size() == B->Size() && A->Style() == B->Style();
}

// Columns count from 1, and XRecNoOffset shifts them right past the record-number column.
int32_t ColX(const TExportRun& R, std::size_t I) { return static_cast<int32_t>(I) + 1 + R.Opt->XRecNoOffset(); }
// With a header the titles take row 1, so data row 1 goes to Y = 2.
int32_t RowY(const TExportRun& R) { return R.RowNo + (R.Has(TqvExportSaveOption::ShowHeader) ? 1 : 0); }

}  // namespace

String WriteSYLKHeader(TExportRun& R) {
  TqvDataGrid* G = R.Grid;
  const TFont* TF = G->GetEffectiveTitleFont();
  const TFont* DF = G->DataFont();
  // The font list restarts with the title font at 0 and the data font at 1. When both give the
  // same record, the data font is 0 as well, because AddFont returns the existing number.
  R.FontList.clear();
  AddFont(R.FontList, FontRecord(TF->Family(), TF->Size(), TF->Style()));
  AddFont(R.FontList, FontRecord(DF->Family(), DF->Size(), DF->Style()));
  String S = u"ID;PZRK 3000;N;E\r\n";
  // Picture 0 is always "General". Each column's picture, after both format events, is added once
  // and its index is stored in FormatList. FormatList must already hold one entry per exported
  // column.
  std::vector<String> Pictures{u"General"};
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    String P = Picture(R.Cols[I]);
    G->DoExportSYLKFormat(G, R.Cols[I], P);
    G->DoExportFormat(G, R.Cols[I], P);
    std::size_t At = 0;
    while (At < Pictures.size() && Pictures[At] != P) ++At;
    if (At == Pictures.size()) Pictures.push_back(P);
    R.FormatList[I] = IntStr(static_cast<int64_t>(At));
  }
  for (const String& P : Pictures) S += u"P;P" + P + u"\r\n";
  // The bounds record goes out with an empty Y; FinishSYLKHeader fills in the row count once every
  // row is written.
  S += u"B;Y;X" + IntStr(static_cast<int64_t>(R.Cols.size()) + R.Opt->XRecNoOffset()) + u"\r\n";
  if (R.Opt->UseA1SYLKReference()) S += u"O;L\r\n";
  S += u"F;G;M255\r\n";
  // The record-number column, X1, is 10 characters wide.
  if (R.Has(TqvExportSaveOption::ShowRecordNo)) S += u"F;W1 1 10\r\n";
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    const String X = IntStr(ColX(R, I));
    S += u"F;W" + X + u" " + X + u" " + IntStr(R.Cols[I]->GetCharWidth()) + u"\r\n";
  }
  if (R.Has(TqvExportSaveOption::ShowHeader)) {
    if (R.Has(TqvExportSaveOption::ShowRecordNo)) S += u"F;SLRTM0;FG0C;Y1;X1\r\nC;K\"#\"\r\n";
    for (std::size_t I = 0; I < R.Cols.size(); ++I) {
      TqvGridColumn* C = R.Cols[I];
      const int32_t N = CellFont(R, C, TF, R.Opt->ColorsAndFonts()->Title());
      const String T = getdisplaylabelforline(C->Title(), 1);
      S += u"F;SLRTBM" + IntStr(N) + u";FG0" + Align(G->GetTitleAlign()) + u";Y1;X" + IntStr(ColX(R, I)) + u"\r\n";
      // An empty title leaves the cell with only its format record.
      if (!T.empty()) S += u"C;K" + SylkText(T) + u"\r\n";
    }
  }
  return S + u"\r\n";
}

String WriteSYLKDataRow(TExportRun& R) {
  TqvDataGrid* G = R.Grid;
  const String Y = IntStr(RowY(R));
  String S;
  if (R.Has(TqvExportSaveOption::ShowRecordNo)) {
    // The record number is set in the data font's record. It is number 0 when the title and data
    // fonts match, because AddFont then gave both 0; otherwise it is number 1.
    S +=
        SameFont(G->GetEffectiveTitleFont(), G->DataFont()) ? String(u"F;SLRTBM0;FG0L;Y") : String(u"F;SLRTBM1;FG0L;Y");
    S += Y + u";X1\r\nC;K" + IntStr(R.RowNo) + u"\r\n";
  }
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    TqvGridColumn* C = R.Cols[I];
    const TValue Raw = CellValue(R, I);
    // Without DynamicColors a column's data font is the same in every row: found once.
    int32_t N;
    if (R.Has(TqvExportSaveOption::DynamicColors)) {
      N = CellFont(R, C, G->DataFont(), R.Opt->ColorsAndFonts()->Data());
    } else {
      // Filled once with -1, meaning not found yet, so each column's font number is worked out on
      // its first row and reused after.
      if (R.DataFonts.size() < R.Cols.size()) R.DataFonts.assign(R.Cols.size(), -1);
      if (R.DataFonts[I] < 0) R.DataFonts[I] = CellFont(R, C, G->DataFont(), R.Opt->ColorsAndFonts()->Data());
      N = R.DataFonts[I];
    }
    const String Tail =
        u";SLTRBM" + IntStr(N) + u";FG0" + Align(C->Alignment()) + u";Y" + Y + u";X" + IntStr(ColX(R, I)) + u"\r\n";
    // Time columns carry their picture too, so that they do not show as a fraction of a day.
    S += (C->IsNumeric() || C->IsDate() || C->IsTime()) ? u"F;P" + R.FormatList[I] + Tail : u"F" + Tail;
    String V;
    // A NULL or empty value becomes an empty quoted text cell.
    if (Raw.IsEmpty() || Raw.ToString().empty()) {
      V = u"\"\"";
    } else if (C->IsBoolean()) {
      V = R.Opt->AddQuotes(Raw.AsBoolean() ? String(u"TRUE") : String(u"FALSE"));
    } else if (C->IsInteger()) {
      const TClass Ctl = C->EffectiveControl(true);
      // A combo's integer goes out raw. A checkbox with AddControls becomes its checked label when
      // the value is 1 and its unchecked label otherwise; without AddControls it stays a number.
      if (C->ControlType() == gdctCombo || (Ctl && Ctl->InheritsFrom(String(u"TqvComboEdit")))) V = Raw.ToString();
      else if (Ctl && Ctl->InheritsFrom(String(u"TqvCheckbox")))
        V = R.Has(TqvExportSaveOption::AddControls)
                ? SylkText(Raw.AsInt64() == 1 ? C->ControlAttributes()->Checkbox()->ValueChecked()
                                              : C->ControlAttributes()->Checkbox()->ValueUnchecked())
                : IntStr(Raw.AsInt64());
      else V = IntStr(Raw.AsInt64());
    } else if (C->IsNumeric()) {
      const double D = Raw.AsExtended();
      // NaN and infinities have no number form in SYLK, so the grid's text goes in a text cell
      // instead.
      V = std::isfinite(D) ? NumberText(D) : SylkText(CellText(R, I));
    } else if ((C->IsDate() || C->IsTime()) && !IsCalendarDate(Raw.AsExtended())) {
      V = SylkText(CellText(R, I));  // no day: a bare number would read as one, near 1899
    } else if (C->IsTime()) {
      const double D = Raw.AsExtended();
      // Only the fraction of the day is kept: 1.75 gives 0.75, which the column's time picture
      // shows as a time.
      V = DotDecimal(FloatToStr(D - std::trunc(D)));
    } else if (C->IsDateOnly()) {
      // Whole days only: 45000.5 gives 45000.
      V = IntStr(static_cast<int64_t>(std::trunc(Raw.AsExtended())));
    } else if (C->IsDate()) {
      V = DotDecimal(FloatToStr(Raw.AsExtended()));
    } else {
      V = SylkText(CellText(R, I));
    }
    S += u"C;K" + V + u"\r\n";
  }
  return S;
}

// Call this only after every row is written: rows add to FontList, and R.RowNo is the last row
// number. The font records go just before the bounds record; for example, 10 rows with a header
// give "B;Y11;". A head without a bounds record is returned unchanged.
String FinishSYLKHeader(TExportRun& R, const String& Head) {
  String T = Head;
  const std::size_t B = T.find(u"B;Y;");
  if (B != String::npos) {
    T.replace(B, 4, u"B;Y" + IntStr(R.RowNo + (R.Has(TqvExportSaveOption::ShowHeader) ? 1 : 0)) + u";");
    String Fonts;
    for (const String& F : R.FontList) Fonts += F + u"\r\n";
    T.insert(B, Fonts);
  }
  return T;
}

}  // namespace qv::qvExportWriters
