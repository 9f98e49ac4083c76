#include "export/qvExport.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "export/qvExportWriters.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Encoding.h"
#include "foundation/qvSystem.h"
#include "platform/rtl/Units.h"
#include "platform/siblings/qvStr.h"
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

TqvExportOptions::TqvExportOptions(TComponent* AOwner) : Owner(AOwner) {
  FColorsAndFonts.Create(AOwner);
}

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

void TqvExportOptions::ExportToStream(TStream* fs) {
  auto* Grid = dynamic_cast<TqvDataGrid*>(Owner);
  if (!Grid || !Grid->DataLink()->Active()) return;
  const String Out = Collect(Grid);
  if (FOptions.Contains(TqvExportSaveOption::Clipboard)) ClipboardSetText(Out);
  else if (fs) WriteOut(Out, fs);
}

String TqvExportOptions::ExportToString() {
  auto* Grid = dynamic_cast<TqvDataGrid*>(Owner);
  if (!Grid || !Grid->DataLink()->Active()) return String();
  return Collect(Grid);
}

String TqvExportOptions::Collect(TqvDataGrid* Grid) {
  TDataSet* DataSet = Grid->DataLink()->DataSet();
  TBookmark Mark;
  if (DataSet) {
    DataSet->DisableControls();
    Mark = DataSet->GetBookmark();
  }
  const int32_t Row = Grid->GetSelectedDataRow();
  // Puts the data set and the grid back as they were, whatever happened.
  auto Restore = [&] {
    if (DataSet && !Mark.empty() && DataSet->BookmarkValid(Mark)) DataSet->GotoBookmark(Mark);
    Grid->ScrollCurrentToRow(Row);
    if (DataSet) DataSet->EnableControls();
  };
  String Out;
  try {
    Run(Grid, Out);
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
  return Out;
}

void TqvExportOptions::Run(TqvDataGrid* Grid, String& Out) {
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
      R.WidthSum += static_cast<int32_t>(C->Width()) + 5;
    }
    R.FormatList.push_back(u"0");
  }

  const bool Sylk = FExportType == TqvGridExportType::qvgetSYLK;
  if (R.Has(TqvExportSaveOption::ShowHeader) || FExportType != TqvGridExportType::qvgetTxt) {
    switch (FExportType) {
      case TqvGridExportType::qvgetTxt:
        Out += WriteTextHeader(R);
        break;
      case TqvGridExportType::qvgetHTML:
        Out += WriteHTMLHeader(R);
        break;
      case TqvGridExportType::qvgetSYLK:
        Out += WriteSYLKHeader(R);
        break;
      case TqvGridExportType::qvgetXML:
        Out += WriteXMLHeader(R);
        break;
    }
  }
  auto WriteRow = [&] {
    switch (FExportType) {
      case TqvGridExportType::qvgetTxt:
        Out += WriteTextDataRow(R);
        break;
      case TqvGridExportType::qvgetHTML:
        Out += WriteHTMLDataRow(R);
        break;
      case TqvGridExportType::qvgetSYLK:
        Out += WriteSYLKDataRow(R);
        break;
      case TqvGridExportType::qvgetXML:
        Out += WriteXMLDataRow(R);
        break;
    }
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
    if (List->GetCount() == 0 && FExportType == TqvGridExportType::qvgetHTML) Out += WriteHTMLNoRecords(R);
  }
  switch (FExportType) {
    case TqvGridExportType::qvgetHTML:
      Out += HTMLFooter();
      break;
    case TqvGridExportType::qvgetXML:
      Out += XMLFooter();
      break;
    default:
      break;
  }
  if (Sylk) Out = FinishSYLK(R, Out);
  if (FExportType == TqvGridExportType::qvgetHTML && FEncoding == TqvGridExportEnocodingType::qvetASCII)
    Out = HTMLAsciiOnly(Out);
}

void TqvExportOptions::WriteOut(const String& Out, TStream* fs) const {
  TBytes Bytes;
  if (FExportType == TqvGridExportType::qvgetSYLK) {
    // One byte per character: Latin-1, and "?" for what does not fit in a byte.
    Bytes.reserve(Out.size());
    for (std::size_t I = 0; I < Out.size(); ++I) {
      const Char C = Out[I];
      Bytes.push_back(C <= 0xFF ? static_cast<uint8_t>(C) : static_cast<uint8_t>('?'));
      // A character outside the basic plane is one "?", not one per half.
      if (C >= 0xD800 && C <= 0xDBFF && I + 1 < Out.size() && Out[I + 1] >= 0xDC00 && Out[I + 1] <= 0xDFFF) ++I;
    }
  } else {
    TEncoding* E = TEncoding::Unicode();
    switch (FEncoding) {
      case TqvGridExportEnocodingType::qvetDefault:
        E = TEncoding::Default();
        break;
      case TqvGridExportEnocodingType::qvetASCII:
        E = TEncoding::ASCII();
        break;
      case TqvGridExportEnocodingType::qvetBigEndianUnicode:
        E = TEncoding::BigEndianUnicode();
        break;
      case TqvGridExportEnocodingType::qvetUTF7:
        E = TEncoding::UTF7();
        break;
      case TqvGridExportEnocodingType::qvetUTF8:
        E = TEncoding::UTF8();
        break;
      case TqvGridExportEnocodingType::qvetUnicode:
        E = TEncoding::Unicode();
        break;
    }
    const TBytes Preamble = E->GetPreamble();
    if (!Preamble.empty()) fs->WriteBuffer(Preamble.data(), static_cast<int64_t>(Preamble.size()));
    Bytes = E->GetBytes(Out);
  }
  if (!Bytes.empty()) fs->WriteBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
}

// --- shared helpers ------------------------------------------------------------------------------

namespace qvExportWriters {

String CellText(TqvGridColumn* C) {
  return C->IsMemo() ? C->GetFieldValue(false).ToString() : C->GetFieldValue(true).ToString();
}

String IntStr(int64_t V) { return Utf8ToString(std::to_string(V)); }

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
