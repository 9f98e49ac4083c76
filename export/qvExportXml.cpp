// Spreadsheet XML: a workbook with one worksheet, a fixed set of cell styles, one column element
// per exported column, a title row and a row per record. Values are escaped; line breaks become
// character references so that they survive; characters XML cannot hold become U+FFFD. Numbers use
// "." and date/time cells the ISO form the reading spreadsheets expect; NaN, infinities and
// date-times that are no calendar day are text cells holding the grid's text.
#include <cmath>

#include "export/qvExportWriters.h"
#include "platform/rtl/SysUtils.h"

namespace qv::qvExportWriters {

using namespace fmx;

namespace {

// Escapes S for XML text and attribute values. With AsciiOnly every character above U+007F is a
// character reference too, so an ASCII file loses nothing.
String XmlEscape(const String& S, bool AsciiOnly) {
  String R;
  R.reserve(S.size() + 8);
  for (std::size_t I = 0; I < S.size(); ++I) {
    const Char C = S[I];
    if (C >= 0xD800 && C <= 0xDBFF && I + 1 < S.size() && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) {
      if (AsciiOnly) {
        const uint32_t Cp = 0x10000 + ((static_cast<uint32_t>(C) - 0xD800) << 10) + (S[I + 1] - 0xDC00);
        R += u"&#" + IntStr(Cp) + u";";
      } else {
        R += C;
        R += S[I + 1];
      }
      ++I;
      continue;
    }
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
      case u'\r':
        R += u"&#13;";
        continue;
      case u'\n':
        R += u"&#10;";
        continue;
      case u'\t':
        R += C;
        continue;
      default:
        break;
    }
    // Not allowed in XML 1.0: other controls, unpaired surrogates, U+FFFE and U+FFFF. They are
    // written as U+FFFD, as the encoders write an unpaired surrogate.
    if (C < 0x20 || (C >= 0xD800 && C <= 0xDFFF) || C == 0xFFFE || C == 0xFFFF) {
      R += AsciiOnly ? String(u"&#65533;") : String(1, static_cast<Char>(0xFFFD));
      continue;
    }
    if (AsciiOnly && C > 0x7F) R += u"&#" + IntStr(C) + u";";
    else R += C;
  }
  return R;
}

bool AsciiOnly(const TExportRun& R) { return R.Opt->Encoding() == TqvGridExportEnocodingType::qvetASCII; }

String Two(int V) { return V < 10 ? u"0" + IntStr(V) : IntStr(V); }

String DataType(TqvGridColumn* C) {
  if (C->IsInteger() || C->IsNumeric()) return u"\"Number\"";
  if (C->IsDate() || C->IsTime()) return u"\"DateTime\"";
  return u"\"String\"";
}

const char16_t* const CommonBlock =
    u"   <Borders/>\r\n   <Font ss:FontName=\"Times New Roman\" ss:Size=\"8\"/>\r\n   <Interior/>\r\n"
    u"   <NumberFormat/>\r\n   <Protection/>\r\n  </Style>\r\n";
const char16_t* const SmallBlock =
    u"   <Borders>\r\n </Borders>\r\n   <Font ss:FontName=\"MS Sans Serif\" ss:Size=\"8\"/>\r\n";

}  // namespace

// A date/time value as the ISO form yyyy-mm-ddThh:nn:ss.zzz; a time column's value on 1899-12-31.
String GetDateString(const TValue& Raw, TqvGridColumn* C) {
  double D = Raw.AsExtended();
  if (C->IsTime()) D = 1.0 + (D - std::trunc(D));  // day 1 is 31 December 1899
  Word Y, M, Dd, H, N, S, Ms;
  DecodeDate(D, Y, M, Dd);
  DecodeTime(D, H, N, S, Ms);
  if (C->IsDateOnly()) H = N = S = Ms = 0;
  String Z = IntStr(Ms);
  while (Z.size() < 3) Z = u"0" + Z;
  String Year = IntStr(Y);  // always four digits: 0999, not 999
  while (Year.size() < 4) Year = u"0" + Year;
  return Year + u"-" + Two(M) + u"-" + Two(Dd) + u"T" + Two(H) + u":" + Two(N) + u":" + Two(S) + u"." + Z;
}

String WriteXMLHeader(TExportRun& R) {
  String S =
      u"<?xml version=\"1.0\" encoding=\"" + CharsetName(TqvGridExportType::qvgetXML, R.Opt->Encoding()) + u"\"?>\r\n";
  S += u"<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
       u" xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
       u" xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
       u" xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
       u" xmlns:html=\"http://www.w3.org/TR/REC-html40\">\r\n"
       u" <Styles>\r\n";
  S += String(u"  <Style ss:ID=\"sDefault\" ss:Name=\"Normal\">\r\n   <Alignment ss:Vertical=\"Bottom\"/>\r\n") +
       CommonBlock;
  S += String(
           u"  <Style ss:ID=\"sDefaultCenter\" ss:Name=\"NormalCenter\">\r\n"
           u"   <Alignment ss:Horizontal=\"Center\" ss:Vertical=\"Bottom\"/>\r\n") +
       CommonBlock;
  S += String(
           u"  <Style ss:ID=\"sDefaultRight\" ss:Name=\"NormalRight\">\r\n"
           u"   <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\r\n") +
       CommonBlock;
  const String Left = u"      <Alignment ss:Horizontal=\"Left\" ss:Vertical=\"Bottom\"/>\r\n";
  const String Right = u"      <Alignment ss:Horizontal=\"Right\" ss:Vertical=\"Bottom\"/>\r\n";
  auto Style = [&](const char16_t* Id, const String& Align, const char16_t* Format) {
    S += u"  <Style ss:ID=\"" + String(Id) + u"\">\r\n" + Align + SmallBlock + u"   <NumberFormat ss:Format=\"" +
         String(Format) + u"\"/>\r\n  </Style>\r\n";
  };
  Style(u"DateTimeLeft", Left, u"Short Date");
  Style(u"TimeLeft", Left, u"Short Time");
  Style(u"CurrencyRight", Right, u"Currency");
  Style(u"FloatRight", Right, u"General");
  S += u"  </Styles>\r\n <Worksheet ss:Name=\"qvexport\">\r\n";
  S += u"  <Table ss:ExpandedColumnCount=\"" + IntStr(static_cast<int64_t>(R.Cols.size())) +
       u"\" ss:ExpandedRowCount=\"" + IntStr(static_cast<int64_t>(R.RecCount) + 2) + u"\" x:FullColumns=\"1\"\r\n";
  S += u"   x:FullRows=\"1\" ss:DefaultColumnWidth=\"42\">\r\n";
  for (TqvGridColumn* C : R.Cols)
    S += u"   <Column ss:AutoFitWidth=\"0\" ss:Width=\"" + IntStr(C->Width()) + u"\"/>\r\n";
  S += u"   <Row ss:AutoFitHeight=\"0\">\r\n";
  const TTextAlign TA = R.Grid->GetTitleAlign();
  const String TitleStyle = TA == TTextAlign::Center     ? u"sDefaultCenter"
                            : TA == TTextAlign::Trailing ? u"sDefaultRight"
                                                         : u"sDefault";
  for (TqvGridColumn* C : R.Cols) {
    if (R.Has(TqvExportSaveOption::DynamicColors)) R.Grid->PerformCustomDrawForCell(C, -1, nullptr);
    S += u"    <Cell ss:StyleID=\"" + TitleStyle + u"\"><Data ss:Type=\"String\">" +
         XmlEscape(C->FieldName(), AsciiOnly(R)) + u"</Data></Cell>\r\n";
  }
  return S + u"   </Row>\r\n";
}

String WriteXMLDataRow(TExportRun& R) {
  String S = u"<Row ss:AutoFitHeight=\"0\">\r\n";
  for (std::size_t I = 0; I < R.Cols.size(); ++I) {
    TqvGridColumn* C = R.Cols[I];
    const TValue Raw = CellValue(R, I);
    if (R.Has(TqvExportSaveOption::DynamicColors)) R.Grid->PerformCustomDrawForCell(C, -1, nullptr);
    String Value, Style, Type = DataType(C);
    const bool Empty = Raw.IsEmpty();
    // A value no number or date cell holds: the grid's text, as text.
    auto AsText = [&] {
      Value = CellText(R, I);
      Type = u"\"String\"";
    };
    if (C->IsDate() || C->IsTime()) {
      if (!Empty) {
        if (IsCalendarDate(Raw.AsExtended())) Value = GetDateString(Raw, C);
        else AsText();
      }
      Style = C->IsTime() ? u"TimeLeft" : u"DateTimeLeft";
    } else if (C->IsNumeric() || C->IsInteger()) {
      if (!Empty && C->IsInteger()) Value = IntStr(Raw.AsInt64());
      else if (!Empty && std::isfinite(Raw.AsExtended())) Value = NumberText(Raw.AsExtended());
      else if (!Empty) AsText();
      Style = C->IsCurrency() ? u"CurrencyRight" : u"FloatRight";
    } else {
      Value = Raw.ToString();
      Style = u"sDefault";
    }
    R.Grid->DoExportFormat(R.Grid, C, Value);
    if (Value.empty()) S += u"   <Cell ss:StyleID=\"" + Style + u"\"/>\r\n";
    else
      S += u"   <Cell ss:StyleID=\"" + Style + u"\"><Data ss:Type=" + Type + u">" + XmlEscape(Value, AsciiOnly(R)) +
           u"</Data></Cell>\r\n";
  }
  return S + u"   </Row>\r\n";
}

String XMLFooter() { return u"  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n"; }

}  // namespace qv::qvExportWriters
