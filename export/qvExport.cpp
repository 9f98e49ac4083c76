#include "export/qvExport.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "export/qvExportEncoder.h"
#include "export/qvExportWriters.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Guards.h"
#include "foundation/qvSystem.h"
#include "platform/rtl/Units.h"
#include "foundation/qvStr.h"
#include "platform/ui/Clipboard.h"

namespace qv {

using namespace fmx;
using namespace qvExportWriters;

// --- settings ------------------------------------------------------------------------------------

void TqvExportDataStyleSettings::Assign(TPersistent* Source) {
  TqvOverrideStyleSettings::Assign(Source);
  if (auto* S = dynamic_cast<TqvExportDataStyleSettings*>(Source)) FAlternatingRowColor = S->FAlternatingRowColor;
}

TqvExportColorsAndFonts::TqvExportColorsAndFonts(TComponent*) {
  // No related component: changing these overrides notifies nobody.
  FData.Create(nullptr);
  FTitle.Create(nullptr);
}

TqvExportColorsAndFonts::~TqvExportColorsAndFonts() = default;

void TqvExportColorsAndFonts::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TqvExportColorsAndFonts*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FTitle->Assign(S->FTitle);
  FData->Assign(S->FData);
}

TqvExportOptions::TqvExportOptions(TComponent* AOwner) : Owner(AOwner) { FColorsAndFonts.Create(AOwner); }

TqvExportOptions::~TqvExportOptions() = default;

void TqvExportOptions::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TqvExportOptions*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FFileName = S->FFileName;
  FExportType = S->FExportType;
  FDelimiter = S->FDelimiter;
  FOptions = S->FOptions;
  FTitleName = S->FTitleName;
  FOutputWidthinTwips = S->FOutputWidthinTwips;
  FHTMLBorderWidth = S->FHTMLBorderWidth;
  FUseOldClipboardSaving = S->FUseOldClipboardSaving;
  FUseA1SYLKReference = S->FUseA1SYLKReference;
  FEncoding = S->FEncoding;
  FColorsAndFonts->Assign(S->FColorsAndFonts);
}

String TqvExportOptions::GetFileName() const {
  if (!FFileName.empty()) return FFileName;
  if (Owner && Owner->IsDesigning()) return String();
  return qvExtractFileNameOnly(ParamStr(0)) + u".txt";
}

String TqvExportOptions::AddQuotes(const String& Value) const {
  const bool Delimited = !FDelimiter.empty() || FExportType != TqvGridExportType::qvgetTxt;
  if (!FOptions.Contains(TqvExportSaveOption::DblQuoteFields)) {
    // A delimited text value that a reader would split or end early is quoted all the same.
    const bool Ambiguous = FExportType == TqvGridExportType::qvgetTxt && !FDelimiter.empty() &&
                           (Value.find(FDelimiter) != String::npos || Value.find_first_of(u"\"\r\n") != String::npos);
    if (!Ambiguous) return Value;
  }
  if (Value.empty() && Delimited) return Value;
  return u"\"" + strReplaceCharWithStr(Value, u'"', u"\"\"") + u"\"";
}

// --- driver --------------------------------------------------------------------------------------

void TqvExportOptions::Save(const String& AFileName, TqvGridExportType AExportType) {
  SetExportType(AExportType);
  Save(AFileName);
}

void TqvExportOptions::Save(const String& AFileName) {
  auto* Grid = dynamic_cast<TqvDataGrid*>(Owner);
  if (!Grid) return;
  if (!AFileName.empty()) SetFileName(AFileName);
  if (FOptions.Contains(TqvExportSaveOption::Clipboard)) {
    ExportToStream(nullptr);
    return;
  }
  // The output goes to a temporary file beside the target first (created before the data set is
  // touched, so a folder that cannot be written raises at once) and replaces the target only
  // when the export is complete.
  const String Target = GetFileName();
  const String Temp = Target + u".~" + IntToStr(static_cast<int>(getpid())) + u".tmp";
  TOwned<TFileStream> fs;
  fs.Create(Temp, fmCreate);
  try {
    ExportToStream(fs);
  } catch (...) {
    fs.Reset();
    DeleteFile(Temp);
    throw;
  }
  fs.Reset();  // closed before it takes the target's place
  if (!RenameFile(Temp, Target)) {
    const int Err = errno;
    DeleteFile(Temp);
    throw EFCreateError(u"Cannot create file \"" + Target + u"\". " + Utf8ToString(std::strerror(Err)));
  }
}

namespace {

// The byte form of each format and encoding. HTML and spreadsheet XML asked for in UTF-7 are
// written in UTF-8: XML readers and browsers do not read UTF-7.
TExportByteForm ByteForm(TqvGridExportType T, TqvGridExportEnocodingType E) {
  switch (E) {
    case TqvGridExportEnocodingType::qvetASCII:
      return T == TqvGridExportType::qvgetTxt ? TExportByteForm::ASCII : TExportByteForm::AsciiRefs;
    case TqvGridExportEnocodingType::qvetBigEndianUnicode:
      return TExportByteForm::UTF16BE;
    case TqvGridExportEnocodingType::qvetUnicode:
      return TExportByteForm::UTF16LE;
    case TqvGridExportEnocodingType::qvetUTF7:
      return T == TqvGridExportType::qvgetTxt ? TExportByteForm::UTF7 : TExportByteForm::UTF8;
    default:
      return TExportByteForm::UTF8;
  }
}

// The byte-order mark: UTF-16 always, UTF-8 unless the platform default was asked for.
TBytes Preamble(TqvGridExportType T, TqvGridExportEnocodingType E) {
  switch (ByteForm(T, E)) {
    case TExportByteForm::UTF16LE:
      return {0xFF, 0xFE};
    case TExportByteForm::UTF16BE:
      return {0xFE, 0xFF};
    case TExportByteForm::UTF8:
      return E == TqvGridExportEnocodingType::qvetDefault ? TBytes{} : TBytes{0xEF, 0xBB, 0xBF};
    default:
      return {};
  }
}

// Discards the output (an export to no stream still runs its hooks).
class TNullSink : public TExportSink {
 public:
  using TExportSink::Put;
  void Put(const Char*, std::size_t) override {}
};

// A temporary file that is gone once closed: the SYLK body waits there for its header.
class TSpill {
 public:
  TSpill() : FFile(std::tmpfile()) {
    if (!FFile) throw EFCreateError(u"Cannot create a temporary file. " + Utf8ToString(std::strerror(errno)));
    FStream.Adopt(Create<THandleStream>(fileno(FFile)));
  }
  ~TSpill() {
    FStream.Reset();
    std::fclose(FFile);
  }
  TSpill(const TSpill&) = delete;
  TSpill& operator=(const TSpill&) = delete;
  TStream* Stream() const { return FStream; }
  // Copies the whole spill to Out.
  void CopyTo(TStream* Out) {
    FStream->Seek(0, TSeekOrigin::soBeginning);
    std::vector<uint8_t> Buf(1 << 16);
    for (;;) {
      const int64_t N = FStream->Read(Buf.data(), static_cast<int64_t>(Buf.size()));
      if (N <= 0) break;
      Out->WriteBuffer(Buf.data(), N);
    }
  }

 private:
  std::FILE* FFile;
  TOwned<THandleStream> FStream;
};

}  // namespace

// The field a column's cells can be read from directly, the way the grid reads them for the
// current record, without the grid's lookups per cell; null when the grid must read them (an
// object bind source's rows have no data set).
static TField* DirectField(TqvDataGrid* Grid, TqvGridColumn* C) {
  if (C->IsMemo() || !C->DisplayFormat().empty()) return nullptr;
  TDataSet* D = Grid->GetDataSet();
  return D && !C->FieldName().empty() ? D->FindField(C->FieldName()) : nullptr;
}

String qvExportWriters::CharsetName(TqvGridExportType T, TqvGridExportEnocodingType E) {
  switch (ByteForm(T, E)) {
    case TExportByteForm::UTF16LE:
    case TExportByteForm::UTF16BE:
      return u"UTF-16";
    case TExportByteForm::ASCII:
    case TExportByteForm::AsciiRefs:
      return u"US-ASCII";
    case TExportByteForm::UTF7:
      return u"UTF-7";
    default:
      return u"UTF-8";
  }
}

void TqvExportOptions::ExportToStream(TStream* fs) {
  auto* Grid = dynamic_cast<TqvDataGrid*>(Owner);
  if (!Grid || !Grid->DataLink()->Active()) return;
  const bool Sylk = FExportType == TqvGridExportType::qvgetSYLK;
  if (FOptions.Contains(TqvExportSaveOption::Clipboard)) {
    ClipboardSetText(ExportToString());
    return;
  }
  if (!fs) {
    TNullSink Null;
    String Head;
    Collect(Grid, Null, Head);
    return;
  }
  if (!Sylk) {
    TExportEncoder E(fs, ByteForm(FExportType, FEncoding));
    const TBytes Bom = Preamble(FExportType, FEncoding);
    E.PutBytes(Bom.data(), Bom.size());
    String Unused;
    Collect(Grid, E, Unused);
    E.Flush();
    return;
  }
  // SYLK: the bounds record and the fonts are known only at the end, so the cells wait in a
  // temporary file and follow the header. UTF-8, without a byte-order mark.
  TSpill Spill;
  String Head;
  {
    TExportEncoder Body(Spill.Stream(), TExportByteForm::UTF8);
    Collect(Grid, Body, Head);
    Body.Flush();
  }
  TExportEncoder H(fs, TExportByteForm::UTF8);
  H.Put(Head);
  H.Flush();
  Spill.CopyTo(fs);
}

String TqvExportOptions::ExportToString() {
  auto* Grid = dynamic_cast<TqvDataGrid*>(Owner);
  if (!Grid || !Grid->DataLink()->Active()) return String();
  String Out, Head;
  TExportStringSink S(Out);
  Collect(Grid, S, Head);
  return Head + Out;
}

void TqvExportOptions::Collect(TqvDataGrid* Grid, TExportSink& Out, String& SylkHead) {
  TDataSet* DataSet = Grid->DataLink()->DataSet();
  TBookmark Mark;
  if (DataSet) {
    DataSet->DisableControls();
    Mark = DataSet->GetBookmark();
  }
  // Puts the data set and the grid back as they were, whatever happened; the controls are
  // enabled again even when going back fails.
  TScopeExit Enable([DataSet] {
    if (DataSet) DataSet->EnableControls();
  });
  TScopeExit Back([DataSet, Grid, &Mark, Row = Grid->GetSelectedDataRow()] {
    if (DataSet && !Mark.empty() && DataSet->BookmarkValid(Mark)) DataSet->GotoBookmark(Mark);
    Grid->ScrollCurrentToRow(Row);
  });
  Run(Grid, Out, SylkHead);
}

void TqvExportOptions::Run(TqvDataGrid* Grid, TExportSink& Out, String& SylkHead) {
  TExportRun R;
  R.Opt = this;
  R.Grid = Grid;
  R.RecCount = Grid->GetRecordCount();
  TqvGridColumns* Columns = Grid->Columns();
  for (int32_t I = 0; I < Columns->GetCount(); ++I) {
    TqvGridColumn* C = Columns->GetColumn(I);
    bool Include = true;
    if ((C->IsMemo() && !R.Has(TqvExportSaveOption::IncludeMemos)) || C->IsBitmap() || C->IsBlob()) Include = false;
    Grid->DoExportColumn(Grid, C, Include);
    if (Include) {
      R.Cols.push_back(C);
      R.Direct.push_back(DirectField(Grid, C));
      R.WidthSum += static_cast<int32_t>(C->Width()) + 5;
    }
    R.FormatList.push_back(u"0");
  }

  if (R.Has(TqvExportSaveOption::ShowHeader) || FExportType != TqvGridExportType::qvgetTxt) {
    switch (FExportType) {
      case TqvGridExportType::qvgetTxt:
        Out.Put(WriteTextHeader(R));
        break;
      case TqvGridExportType::qvgetHTML:
        Out.Put(WriteHTMLHeader(R));
        break;
      case TqvGridExportType::qvgetSYLK:
        SylkHead = WriteSYLKHeader(R);
        break;
      case TqvGridExportType::qvgetXML:
        Out.Put(WriteXMLHeader(R));
        break;
    }
  }
  // Each row goes out as soon as it is made.
  String Line;
  auto WriteRow = [&] {
    switch (FExportType) {
      case TqvGridExportType::qvgetTxt:
        Line = WriteTextDataRow(R);
        break;
      case TqvGridExportType::qvgetHTML:
        Line = WriteHTMLDataRow(R);
        break;
      case TqvGridExportType::qvgetSYLK:
        Line = WriteSYLKDataRow(R);
        break;
      case TqvGridExportType::qvgetXML:
        Line = WriteXMLDataRow(R);
        break;
    }
    Out.Put(Line);
  };
  if (!R.Has(TqvExportSaveOption::SaveSelectedOnly)) {
    Grid->MoveToFirstRow();
    while (!Grid->DataEof()) {
      ++R.RowNo;
      WriteRow();
      Grid->MoveToNextRow(false);
    }
  } else {
    TqvBookmarkList* List = Grid->SelectedRows();
    TDataSet* DataSet = Grid->DataLink()->DataSet();
    for (int32_t I = 0; DataSet && I < List->GetCount(); ++I) {
      R.RowNo = I + 1;
      DataSet->GotoBookmark(List->GetItem(I));
      WriteRow();
    }
    if (List->GetCount() == 0 && FExportType == TqvGridExportType::qvgetHTML) Out.Put(WriteHTMLNoRecords(R));
  }
  switch (FExportType) {
    case TqvGridExportType::qvgetHTML:
      Out.Put(HTMLFooter());
      break;
    case TqvGridExportType::qvgetXML:
      Out.Put(XMLFooter());
      break;
    case TqvGridExportType::qvgetSYLK:
      Out.Put(u"E");
      SylkHead = FinishSYLKHeader(R, SylkHead);
      break;
    default:
      break;
  }
}

// --- shared helpers ------------------------------------------------------------------------------

namespace qvExportWriters {

String CellText(const TExportRun& R, std::size_t I) {
  if (TField* F = R.Direct[I]) return F->IsNull() ? String() : F->DisplayText();
  TqvGridColumn* C = R.Cols[I];
  return C->IsMemo() ? C->GetFieldValue(false).ToString() : C->GetFieldValue(true).ToString();
}

TValue CellValue(const TExportRun& R, std::size_t I) {
  if (TField* F = R.Direct[I]) return F->IsNull() ? TValue() : TValue::FromVariant(F->Value());
  return R.Cols[I]->GetFieldValue(false);
}

String IntStr(int64_t V) { return Utf8ToString(std::to_string(V)); }

String NumberText(double V) {
  char Buf[32];
  const auto R = std::to_chars(Buf, Buf + sizeof Buf, V);
  return Utf8ToString(std::string(Buf, R.ptr));
}

bool IsCalendarDate(double V) {
  Word Y, M, D;
  DecodeDate(V, Y, M, D);      // year 0 when V is no day
  return Y >= 1 && Y <= 9999;  // the ISO form and the readers stop at 9999
}

String DotDecimal(const String& S) {
  const String Sep = qvDecimalSeparator();
  if (Sep == u"." || Sep.empty()) return S;
  return strReplace(S, Sep, u".");
}

}  // namespace qvExportWriters

QV_REGISTER_CLASS(TqvExportDataStyleSettings, [](auto& C) {
  C.Prop(u"AlternatingRowColor", &TqvExportDataStyleSettings::AlternatingRowColor,
         &TqvExportDataStyleSettings::SetAlternatingRowColor)
      .Default(0);
})

QV_REGISTER_CLASS(TqvExportColorsAndFonts, [](auto& C) {
  C.Prop(u"Title", &TqvExportColorsAndFonts::Title, nullptr);
  C.Prop(u"Data", &TqvExportColorsAndFonts::Data, nullptr);
})

QV_REGISTER_CLASS(TqvExportOptions, [](auto& C) {
  C.Prop(u"ColorsAndFonts", &TqvExportOptions::ColorsAndFonts, nullptr);
  // The "," that Create sets is the default: an empty delimiter (fixed width) is written too, or
  // reading the form back would turn fixed-width text into delimited text.
  C.Prop(u"Delimiter", &TqvExportOptions::GetDelimiter, &TqvExportOptions::SetDelimiter)
      .Stored(&TqvExportOptions::IsDelimiterStored)
      .Default(u",");
  C.Prop(u"ExportType", &TqvExportOptions::ExportType, &TqvExportOptions::SetExportType)
      .Default(TqvGridExportType::qvgetTxt);
  // Only a name that was set: the program-name fallback is no setting of the form.
  C.Prop(u"FileName", &TqvExportOptions::GetFileName, &TqvExportOptions::SetFileName)
      .Stored(&TqvExportOptions::IsFileNameStored);
  C.Prop(u"HTMLBorderWidth", &TqvExportOptions::HTMLBorderWidth, &TqvExportOptions::SetHTMLBorderWidth).Default(1);
  C.Prop(u"Options", &TqvExportOptions::Options, &TqvExportOptions::SetOptions)
      .Default(TqvExportOptions::DefaultOptions());
  C.Prop(u"OutputWidthinTwips", &TqvExportOptions::OutputWidthinTwips, &TqvExportOptions::SetOutputWidthinTwips)
      .Default(0);
  C.Prop(u"TitleName", &TqvExportOptions::TitleName, &TqvExportOptions::SetTitleName);
  C.Prop(u"Encoding", &TqvExportOptions::Encoding, &TqvExportOptions::SetEncoding)
      .Default(TqvGridExportEnocodingType::qvetUnicode);
})

}  // namespace qv
