// HTML: one document with one table; the cells carry the grid's fonts, colours and alignment.
// Every text and attribute value is escaped before the writer's own "<BR>" goes in.
#include <cmath>

#include "export/qvExportWriters.h"
#include "foundation/qvCommon.h"
#include "foundation/qvStr.h"
#include "platform/ui/Forms.h"

namespace qv::qvExportWriters {

using namespace fmx;

namespace {

// Fallback colours that Or uses when the export options leave a colour at 0.
constexpr TAlphaColor DefTitleBack = 0xFFD3D3D3;
constexpr TAlphaColor DefFontColor = 0xFF000000;
constexpr TAlphaColor DefDataBack = 0xFFFFFFFF;
constexpr TAlphaColor DefAltBack = 0xFFF5F5DC;

// A colour of 0 counts as unset and always yields Def, so no option can choose colour 0 itself.
TAlphaColor Or(TAlphaColor C, TAlphaColor Def) { return C != 0 ? C : Def; }

// The font of one cell as far as the output cares.
struct TCellFont {
  String Family;
  float Size = 0;
  TFontStyles Style;
  TAlphaColor Color = 0;
};

// The colour is passed separately because it comes from the export options, not from the font.
TCellFont FontOf(const TFont* F, TAlphaColor Color) { return {F->Family(), F->Size(), F->Style(), Color}; }

// A zero size, an empty style set or an empty family keeps F's current value. These settings carry
// no font colour, so Color is left as it is.
void Override(TCellFont& F, const TqvOverrideStyleSettings* O) {
  if (O->FontSize() != 0) F.Size = O->FontSize();
  if (!O->FontStyle().Empty()) F.Style = O->FontStyle();
  if (!O->FontFamily().empty()) F.Family = O->FontFamily();
}

// The same keep-on-zero rule, but custom-draw attributes can also set the colour. Callers apply
// the settings first and these last, so a cell's own drawing wins.
void Override(TCellFont& F, const TqvCustomDrawAttributes* A) {
  if (A->FontColor != 0) F.Color = A->FontColor;
  if (A->FontSize != 0) F.Size = A->FontSize;
  if (!A->FontStyle.Empty()) F.Style = A->FontStyle;
  if (!A->FontFamily.empty()) F.Family = A->FontFamily;
}

}  // namespace

namespace {

// Code points HTML does not allow in a document (controls other than tab, LF and CR; unpaired
// surrogates; noncharacters): a reader reports each one, so they are written as U+FFFD.
bool HtmlAllows(uint32_t Cp) {
  // Below 0x20 only tab, LF and CR pass; 0x7F to 0x9F are DEL and the C1 controls.
  if (Cp < 0x20) return Cp == u'\t' || Cp == u'\n' || Cp == u'\r';
  if (Cp >= 0x7F && Cp <= 0x9F) return false;
  if (Cp >= 0xD800 && Cp <= 0xDFFF) return false;
  if (Cp >= 0xFDD0 && Cp <= 0xFDEF) return false;
  // Low 16 bits of FFFE or FFFF mark the last two code points of every plane. For example, 0x1FFFF
  // & 0xFFFE gives 0xFFFE, so all of them are refused.
  return (Cp & 0xFFFE) != 0xFFFE;
}

}  // namespace

// & < > and " as character references, what HTML does not allow as U+FFFD: safe in text and in
// quoted attribute values.
String HtmlEscape(const String& S) {
  // The scan covers the leading run of printable ASCII that needs no change. If that run is the
  // whole string, the input is returned without building a new one. A control character also ends
  // the run, because HtmlAllows must judge it.
  std::size_t I = 0;
  while (I < S.size() && S[I] >= 0x20 && S[I] < 0x7F && S[I] != u'&' && S[I] != u'<' && S[I] != u'>' && S[I] != u'"')
    ++I;
  if (I == S.size()) return S;
  // R starts with the unchanged run. For "a<b", the scan stops at I = 1, so R = "a", then "&lt;"
  // and "b" follow.
  String R(S, 0, I);
  R.reserve(S.size() + 16);
  for (; I < S.size(); ++I) {
    const Char C = S[I];
    switch (C) {
      case u'&':
        R += u"&amp;";
        continue;
      case u'<':
        R += u"&lt;";
        continue;
      case u'>':
        R += u"&gt;";
        continue;
      case u'"':
        R += u"&quot;";
        continue;
      default:
        break;
    }
    uint32_t Cp = C;
    std::size_t Len = 1;
    // A high surrogate followed by a low one is joined into one code point: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A lone surrogate keeps Cp = C and then fails
    // HtmlAllows.
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) {
      Cp = 0x10000 + ((static_cast<uint32_t>(C) - 0xD800) << 10) + (S[I + 1] - 0xDC00);
      Len = 2;
    }
    if (!HtmlAllows(Cp)) {
      R += static_cast<Char>(0xFFFD);
    } else {
      // An allowed character is copied as its original one or two code units.
      R.append(S, I, Len);
    }
    I += Len - 1;
  }
  return R;
}

// Six hex digits for the three low bytes, high to low; the top byte is dropped. For example,
// 0xFF123456 gives "123456".
String ColorToHexString(TAlphaColor C) {
  static const char Hex[] = "0123456789ABCDEF";
  String R;
  for (int Shift : {16, 8, 0}) {
    const unsigned B = (C >> Shift) & 0xFF;
    R += static_cast<Char>(Hex[B >> 4]);
    R += static_cast<Char>(Hex[B & 15]);
  }
  return R;
}

String SetBkGrndColor(TAlphaColor C) { return u"BGCOLOR=#" + ColorToHexString(C); }

String getalignstr(TTextAlign A) {
  switch (A) {
    case TTextAlign::Center:
      return u"center";
    case TTextAlign::Leading:
      return u"left";
    case TTextAlign::Trailing:
      return u"right";
  }
  return String();
}

String getalignstr(TAlignment A) {
  switch (A) {
    case TAlignment::taLeftJustify:
      return u"left";
    case TAlignment::taRightJustify:
      return u"right";
    case TAlignment::taCenter:
      return u"center";
  }
  return String();
}

// Each style wraps the result so far, so italic ends up innermost and strike-out outermost: bold
// italic "x" becomes "<B><I>x</I></B>".
String SetFormatStyle(const String& S, TFontStyles Style) {
  String R = S;
  if (Style.Contains(TFontStyle::fsItalic)) R = u"<I>" + R + u"</I>";
  if (Style.Contains(TFontStyle::fsBold)) R = u"<B>" + R + u"</B>";
  if (Style.Contains(TFontStyle::fsUnderline)) R = u"<U>" + R + u"</U>";
  if (Style.Contains(TFontStyle::fsStrikeOut)) R = u"<STRIKE>" + R + u"</STRIKE>";
  return R;
}

// The family is escaped because it sits inside a quoted attribute. The size is rounded to whole
// points with lround, so 10.5 gives 11.
String SetFontstr(const String& Family, float Size, TAlphaColor Color) {
  return u"STYLE=\"font-family: " + HtmlEscape(Family) + u";font-size: " + IntStr(std::lround(Size)) + u"pt;color:#" +
         ColorToHexString(Color) + u";\"";
}

String SwapHTMLSymbols(const String& S) {
  return strReplaceStrWithStr(strReplaceStrWithStr(S, u"<", u"&lt;"), u">", u"&gt;");
}

String WriteHTMLHeader(TExportRun& R) {
  TqvExportOptions* O = R.Opt;
  TqvDataGrid* G = R.Grid;
  TqvExportColorsAndFonts* CF = O->ColorsAndFonts();
  const TAlphaColor TitleBack = Or(CF->Title()->BackColor(), DefTitleBack);
  const TAlphaColor TitleFontColor = Or(CF->Title()->FontColor(), DefFontColor);
  const TAlphaColor DataBack = Or(CF->Data()->BackColor(), DefDataBack);
  // The character set the bytes are in, declared first so that a browser need not guess.
  String S = u"<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=" +
             CharsetName(TqvGridExportType::qvgetHTML, O->Encoding()) + u"\">\r\n<TITLE>" +
             HtmlEscape(O->GetFileName()) + u"</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
  S += u"<TABLE ALIGN=Center BORDER=\"" + IntStr(O->HTMLBorderWidth()) +
       u"\" CELLPADDING=\"1\" CELLSPACING=\"0\" dir=\"LTR\"";
  // With TransparentGrid the table gets no BGCOLOR at all.
  S += R.Has(TqvExportSaveOption::TransparentGrid) ? String(u">") : u" " + SetBkGrndColor(DataBack) + u">";
  S += u"\r\n<THEAD>\r\n";
  const TFont* TF = G->GetEffectiveTitleFont();
  const String TitleStyle = SetFontstr(TF->Family(), TF->Size(), TitleFontColor);
  // The title row needs both ShowHeader and ShowTitle; its colspan is the exported column count
  // plus XRecNoOffset.
  if (R.Has(TqvExportSaveOption::ShowHeader) && R.Has(TqvExportSaveOption::ShowTitle))
    S += u"<TR " + TitleStyle + u" " + SetBkGrndColor(TitleBack) + u">\r\n<TH colspan=\"" +
         IntStr(static_cast<int64_t>(R.Cols.size()) + O->XRecNoOffset()) + u"\" scope=\"colgroup\">" +
         HtmlEscape(O->TitleName()) + u"</TH>\r\n</TR>\r\n";
  if (R.Has(TqvExportSaveOption::ShowHeader)) {
    S += u"<TR " + TitleStyle + u" ALIGN=" + getalignstr(G->GetTitleAlign()) + u">\r\n";
    if (R.Has(TqvExportSaveOption::ShowRecordNo))
      S += u"<TD ALIGN=\"CENTER\" " + TitleStyle + u" SCOPE=\"col\" bgcolor=#" + ColorToHexString(TitleBack) +
           u" RowSpan=\"2\">" + SetFormatStyle(u"#", TF->Style()) + u"</TD>\r\n";
    for (TqvGridColumn* C : R.Cols) {
      // Each header cell's font starts from the title font and title colour, then the title
      // settings. With DynamicColors, the cell's custom drawing for record -1 comes last, and a
      // non-zero custom back colour replaces the title background.
      TCellFont F = FontOf(TF, TitleFontColor);
      Override(F, CF->Title());
      TAlphaColor Back = TitleBack;
      if (R.Has(TqvExportSaveOption::DynamicColors)) {
        const TqvCustomDrawAttributes* A = G->PerformCustomDrawForCell(C, -1, nullptr);
        Override(F, A);
        if (A->BackColor != 0) Back = A->BackColor;
      }
      // Escaping comes first so that the "<BR>" put in for each "~" stays markup; the other order
      // would write it as "&lt;BR&gt;".
      const String T = strReplaceStrWithStr(HtmlEscape(C->Title()), u"~", u"<BR>");
      S += u"<TD " + SetFontstr(F.Family, F.Size, F.Color) + u" ALIGN=\"" + getalignstr(G->GetTitleAlign()) +
           u"\" SCOPE=\"col\" bgcolor=#" + ColorToHexString(Back) + u" RowSpan=\"2\">" + SetFormatStyle(T, F.Style) +
           u"</TD>\r\n";
    }
    // Every header cell has RowSpan="2", and this empty row is the second row those cells span.
    S += u"</TR>\r\n<TR></TR>\r\n";
  }
  return S + u"</THEAD>\r\n<TBODY>\r\n";
}

String WriteHTMLDataRow(TExportRun& R) {
  TqvExportOptions* O = R.Opt;
  TqvDataGrid* G = R.Grid;
  TqvExportColorsAndFonts* CF = O->ColorsAndFonts();
  const TAlphaColor TitleBack = Or(CF->Title()->BackColor(), DefTitleBack);
  const TAlphaColor TitleFontColor = Or(CF->Title()->FontColor(), DefFontColor);
  const TAlphaColor DataBack = Or(CF->Data()->BackColor(), DefDataBack);
  const TAlphaColor DataFontColor = Or(CF->Data()->FontColor(), DefFontColor);
  const TAlphaColor AltBack = Or(CF->Data()->AlternatingRowColor(), DefAltBack);
  const TFont* DF = G->DataFont();
  const TFont* TF = G->GetEffectiveTitleFont();
  String S = u"<TR VALIGN=\"TOP\" " + SetFontstr(DF->Family(), DF->Size(), DataFontColor) + u">\r\n";
  if (R.Has(TqvExportSaveOption::ShowRecordNo))
    S += u"<TD WIDTH=\"0*\" NOWRAP ALIGN=\"right\" scope=\"row\" " +
         SetFontstr(TF->Family(), TF->Size(), TitleFontColor) + u" " + SetBkGrndColor(TitleBack) + u">" +
         IntStr(R.RowNo) + u"</TD>\r\n";
  // Factor scales every column width so the columns together fill OutputWidthinTwips. It stays 1
  // when no output width is set or the summed width is 0.
  double Factor = 1.0;
  if (O->OutputWidthinTwips() > 0 && R.WidthSum > 0) {
    int32_t Ppi = qvGetDevicePixelsPerInch(qvGetParentForm(G));
    if (Ppi <= 0) Ppi = 96;
    // WidthSum pixels divided by Ppi give inches, and 1440 twips make an inch. For example, 960 px
    // at 96 ppi is 14400 twips; a wanted 7200 gives Factor 0.5, so a 200 px column is written as
    // 100. A Ppi that cannot be read counts as 96.
    Factor = O->OutputWidthinTwips() / ((static_cast<double>(R.WidthSum) / Ppi) * 1440.0);
  }
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    TqvGridColumn* C = R.Cols[I];
    // DoExportFormat may rewrite Text before it is escaped. The unescaped Text is what the
    // checkbox and combo branches compare against.
    String Text = CellText(R, I);
    G->DoExportFormat(G, C, Text);
    // The text escaped, its line breaks as "<BR>"; the controls below replace it whole.
    String Value = strReplaceStrWithStr(HtmlEscape(Text), u"\r\n", u"<BR>");
    // CRLF was replaced first so it yields one "<BR>", not two; lone CR and lone LF follow.
    Value = strReplaceStrWithStr(strReplaceStrWithStr(Value, u"\r", u"<BR>"), u"\n", u"<BR>");
    const TClass Ctl = C->EffectiveControl(false);
    const bool IsCheck = Ctl && Ctl->InheritsFrom(String(u"TqvCheckbox"));
    const bool IsCombo = (Ctl && Ctl->InheritsFrom(String(u"TqvComboEdit"))) || C->ControlType() == gdctCombo;
    const bool Controls = R.Has(TqvExportSaveOption::AddControls);
    if (Controls && IsCheck) {
      const String Ticked = C->ControlAttributes()->Checkbox()->ValueChecked();
      // The box is ticked when the cell text equals the column's checked value, or "True" when no
      // checked value is set.
      Value = qvEqualStr(Text, Ticked.empty() ? String(u"True") : Ticked)
                  ? String(u"<input align=\"middle\" type=\"checkbox\" checked >")
                  : String(u"<INPUT ALIGN=\"middle\" TYPE=\"checkbox\" >");
    } else if (Controls && IsCombo) {
      String Sel = u"<Select Name=\"qvCombo" + IntStr(R.RowNo) + u"\">\r\n";
      TStrings* Items = C->ControlAttributes()->Combo()->GetPickList();
      for (int32_t I = 0; I < Items->Count(); ++I) {
        const String E = Items->Strings(I);
        Sel += u"<Option Value=\"" + HtmlEscape(E) + u"\"";
        // The pick-list entry equal to the cell text, ignoring case, is marked selected. Each
        // entry is escaped both as the option value and as its label.
        if (AnsiCompareText(E, Text) == 0) Sel += u" selected";
        Sel += u">" + HtmlEscape(E) + u"\r\n";
      }
      Value = Sel + u"</Select>\r\n";
    } else if (Value.empty()) {
      // An empty cell gets a non-breaking space so it still has content.
      Value = u"&nbsp;";
    }
    S += u"<TD NOWRAP";
    // A checkbox cell gets no ALIGN attribute.
    if (!(Controls && IsCheck)) S += u" ALIGN=\"" + getalignstr(C->Alignment()) + u"\"";
    TAlphaColor Back = DataBack;
    // Rows count from 1, so rows 2, 4, 6 and so on take the alternating colour. A column's own
    // non-zero colour, checked next, overrides it.
    if (R.Has(TqvExportSaveOption::ShowAlternating) && R.RowNo % 2 == 0) Back = AltBack;
    if (R.Has(TqvExportSaveOption::UseColumnColors) && C->GetColor() != 0) Back = C->GetColor();
    TCellFont F = FontOf(DF, DataFontColor);
    Override(F, CF->Data());
    // Data cells pass the current record number to custom drawing, where the header passed -1.
    // Only the font is taken from it; its back colour is not used here.
    if (R.Has(TqvExportSaveOption::DynamicColors)) Override(F, G->PerformCustomDrawForCell(C, G->GetRecNo(), nullptr));
    S += u" " + SetFontstr(F.Family, F.Size, F.Color) + u" " + SetBkGrndColor(Back);
    // Without BestColFit the width is the column width times Factor. With it, a memo keeps its own
    // width and every other column asks for the least width with "0*".
    if (!R.Has(TqvExportSaveOption::BestColFit))
      S += u" WIDTH=\"" + IntStr(static_cast<int64_t>(C->Width() * Factor)) + u"\" SCOPE=\"row\">";
    else if (C->IsMemo()) S += u" WIDTH=\"" + IntStr(C->Width()) + u"\" SCOPE=\"row\">";
    else S += u" WIDTH=\"0*\" SCOPE=\"row\">";
    // Value may already hold markup ("<BR>" or a control), so it is wrapped in the data font's
    // style without escaping it again.
    S += SetFormatStyle(Value, DF->Style()) + u"</TD>\r\n";
  }
  return S + u"</TR>\r\n";
}

String WriteHTMLNoRecords(TExportRun& R) {
  const TAlphaColor TitleBack = Or(R.Opt->ColorsAndFonts()->Title()->BackColor(), DefTitleBack);
  return u"<TR " + SetBkGrndColor(TitleBack) + u"><TH colspan=" + IntStr(R.Grid->FieldCount() + R.Opt->XRecNoOffset()) +
         u" scope=colgroup>No Records Selected</TH></TR>\r\n";
}

// The table closes inside the body.
String HTMLFooter() { return u"</TBODY>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"; }

}  // namespace qv::qvExportWriters
