// Export of a data grid's records: delimited or fixed-width text, HTML, SYLK and spreadsheet XML.
//
// TqvExportOptions belongs to a TqvDataGrid, which creates it and calls Save from its Export*
// methods. An export walks the grid's rows (all of them, or the selected ones) with the data set's
// controls disabled and writes each row through a buffered encoder as it is made, so memory stays
// flat in the number of rows (SYLK, whose header is complete only at the end, keeps its cells in
// a temporary file meanwhile). Text, HTML and XML go out in the chosen encoding; HTML and XML
// asked for in UTF-7 go out in UTF-8, SYLK always in UTF-8. Save
// writes into a temporary file beside the target and renames it over the target only once the
// export is complete, so a failed export leaves the old file as it was.
//
// Sources: qvExport.cpp (options, driver), qvExportText.cpp, qvExportHtml.cpp, qvExportSylk.cpp,
// qvExportXml.cpp (one writer each).
#pragma once

#include "foundation/qvTypes.h"
#include "platform/rtl/Streams.h"

namespace qv {

namespace qvExportWriters {
class TExportSink;
}

using fmx::String;
using fmx::TComponent;
using fmx::TPersistent;

class TqvDataGrid;

enum class TqvGridExportType : uint8_t { qvgetTxt, qvgetHTML, qvgetSYLK, qvgetXML };
QV_ENUM(TqvGridExportType, u"qvgetTxt", u"qvgetHTML", u"qvgetSYLK", u"qvgetXML")

enum class TqvGridExportEnocodingType : uint8_t {
  qvetDefault,
  qvetASCII,
  qvetBigEndianUnicode,
  qvetUTF7,
  qvetUTF8,
  qvetUnicode
};
QV_ENUM(TqvGridExportEnocodingType, u"qvetDefault", u"qvetASCII", u"qvetBigEndianUnicode", u"qvetUTF7", u"qvetUTF8",
        u"qvetUnicode")

enum class TqvExportSaveOption : uint8_t {
  ShowHeader,
  UseColumnColors,
  DynamicColors,
  ShowTitle,
  DblQuoteFields,
  SaveSelectedOnly,
  AddControls,
  BestColFit,
  ShowRecordNo,
  EmbedURL,
  ShowAlternating,
  TransparentGrid,
  Clipboard,
  IncludeMemos
};
QV_ENUM(TqvExportSaveOption, u"ShowHeader", u"UseColumnColors", u"DynamicColors", u"ShowTitle", u"DblQuoteFields",
        u"SaveSelectedOnly", u"AddControls", u"BestColFit", u"ShowRecordNo", u"EmbedURL", u"ShowAlternating",
        u"TransparentGrid", u"Clipboard", u"IncludeMemos")
using TqvExportSaveOptions = fmx::TSet<TqvExportSaveOption, 16>;

// Data-cell overrides: the style overrides plus the colour of every second row.
class TqvExportDataStyleSettings : public TqvOverrideStyleSettings {
  QV_CLASS(TqvExportDataStyleSettings, TqvOverrideStyleSettings)
  explicit TqvExportDataStyleSettings(TComponent* AOwner) : TqvOverrideStyleSettings(AOwner) {}
  void Assign(TPersistent* Source) override;
  fmx::TAlphaColor AlternatingRowColor() const { return FAlternatingRowColor; }
  void SetAlternatingRowColor(fmx::TAlphaColor Value) { FAlternatingRowColor = Value; }

 private:
  fmx::TAlphaColor FAlternatingRowColor = 0;
};

// Colour and font overrides of the title cells and of the data cells. They notify nobody.
class TqvExportColorsAndFonts : public TPersistent {
  QV_CLASS(TqvExportColorsAndFonts, TPersistent)
  explicit TqvExportColorsAndFonts(TComponent* AOwner = nullptr);
  ~TqvExportColorsAndFonts() override;
  void Assign(TPersistent* Source) override;
  TqvOverrideStyleSettings* Title() const { return FTitle; }
  TqvExportDataStyleSettings* Data() const { return FData; }

 private:
  fmx::TOwned<TqvOverrideStyleSettings> FTitle;
  fmx::TOwned<TqvExportDataStyleSettings> FData;
};

class TqvExportOptions : public TPersistent {
  QV_CLASS(TqvExportOptions, TPersistent)
  explicit TqvExportOptions(TComponent* AOwner = nullptr);
  ~TqvExportOptions() override;
  void Assign(TPersistent* Source) override;

  static TqvExportSaveOptions DefaultOptions() {
    return {TqvExportSaveOption::ShowHeader, TqvExportSaveOption::ShowTitle, TqvExportSaveOption::DblQuoteFields,
            TqvExportSaveOption::ShowAlternating};
  }

  // Without DblQuoteFields the value unchanged, unless it holds the delimiter, a double quote, CR
  // or LF (delimited text only), which a reader could not tell apart otherwise: such a value is
  // quoted anyway. Quoting doubles the inner double quotes. An empty value stays empty except in
  // fixed-width text, where it becomes two double quotes.
  virtual String AddQuotes(const String& Value) const;
  // Exports the owning grid to AFileName (or to FileName when empty). Nothing happens when the
  // owner is not a data grid; with Clipboard the output goes to the clipboard and no file is made.
  virtual void Save(const String& AFileName);
  virtual void Save(const String& AFileName, TqvGridExportType AExportType);
  // Writes the chosen format of the grid's rows to fs (nil: to the clipboard with Clipboard).
  void ExportToStream(fmx::TStream* fs);
  // The output of the chosen format as text, before any encoding (what ExportToStream writes).
  String ExportToString();

  int32_t QuotesPad() const { return FOptions.Contains(TqvExportSaveOption::DblQuoteFields) ? 2 : 0; }
  int32_t XRecNoOffset() const { return FOptions.Contains(TqvExportSaveOption::ShowRecordNo) ? 1 : 0; }

  TqvExportColorsAndFonts* ColorsAndFonts() const { return FColorsAndFonts; }
  void SetColorsAndFonts(TqvExportColorsAndFonts* Value) { FColorsAndFonts->Assign(Value); }
  String GetDelimiter() const { return FDelimiter; }
  void SetDelimiter(const String& Value) {
    if (Value != FDelimiter) FDelimiter = Value;
  }
  bool IsDelimiterStored() const { return FDelimiter != u","; }
  TqvGridExportType ExportType() const { return FExportType; }
  void SetExportType(TqvGridExportType Value) { FExportType = Value; }
  // The stored name; without one (and at run time) the program's name with ".txt".
  String GetFileName() const;
  void SetFileName(const String& Value) {
    if (Value != FFileName) FFileName = Value;
  }
  bool IsFileNameStored() const { return !FFileName.empty(); }
  int32_t HTMLBorderWidth() const { return FHTMLBorderWidth; }
  void SetHTMLBorderWidth(int32_t Value) { FHTMLBorderWidth = Value; }
  TqvExportSaveOptions Options() const { return FOptions; }
  void SetOptions(TqvExportSaveOptions Value) { FOptions = Value; }
  int32_t OutputWidthinTwips() const { return FOutputWidthinTwips; }
  void SetOutputWidthinTwips(int32_t Value) { FOutputWidthinTwips = Value; }
  const String& TitleName() const { return FTitleName; }
  void SetTitleName(const String& Value) { FTitleName = Value; }
  TqvGridExportEnocodingType Encoding() const { return FEncoding; }
  void SetEncoding(TqvGridExportEnocodingType Value) { FEncoding = Value; }
  bool UseOldClipboardSaving() const { return FUseOldClipboardSaving; }
  void SetUseOldClipboardSaving(bool Value) { FUseOldClipboardSaving = Value; }
  bool UseA1SYLKReference() const { return FUseA1SYLKReference; }
  void SetUseA1SYLKReference(bool Value) { FUseA1SYLKReference = Value; }

  TComponent* Owner = nullptr;  // the grid the options belong to

 private:
  // Runs the driver with the data set's controls disabled and puts the position back after.
  void Collect(TqvDataGrid* Grid, qvExportWriters::TExportSink& Out, String& SylkHead);
  // The driver: Out receives the output row by row as it is made; SYLK's header, complete only
  // at the end, goes to SylkHead instead (it comes before the rest).
  void Run(TqvDataGrid* Grid, qvExportWriters::TExportSink& Out, String& SylkHead);

  String FFileName;
  TqvGridExportType FExportType = TqvGridExportType::qvgetTxt;
  String FDelimiter = u",";
  TqvExportSaveOptions FOptions = DefaultOptions();
  String FTitleName;
  int32_t FOutputWidthinTwips = 0;
  int32_t FHTMLBorderWidth = 1;
  bool FUseOldClipboardSaving = false;
  bool FUseA1SYLKReference = false;
  fmx::TOwned<TqvExportColorsAndFonts> FColorsAndFonts;
  TqvGridExportEnocodingType FEncoding = TqvGridExportEnocodingType::qvetUnicode;
};

}  // namespace qv
