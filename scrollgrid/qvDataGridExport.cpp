// The data grid's export methods: they run the grid's export settings.
#include "export/qvExport.h"
#include "scrollgrid/qvDataGrid.h"

namespace qv {

// Defined in this file, where the export header gives the full type, so delete runs the options'
// destructor.
void TqvDataGrid::TExportOptionsDeleter::operator()(TqvExportOptions* P) const { delete P; }

// Built on first call with the grid passed to it, then kept: the setter and every export below
// work on this one settings object.
TqvExportOptions* TqvDataGrid::ExportOptions() const {
  if (!FExportOptions) FExportOptions.reset(new TqvExportOptions(const_cast<TqvDataGrid*>(this)));
  return FExportOptions.get();
}

// Value goes to the grid's own object's Assign; the grid never stores the Value pointer itself.
void TqvDataGrid::SetExportOptions(TqvExportOptions* Value) { ExportOptions()->Assign(Value); }

// Each export saves through the same settings, differing only in the export type passed.
void TqvDataGrid::ExportHtml(const String& FileName) { ExportOptions()->Save(FileName, TqvGridExportType::qvgetHTML); }
void TqvDataGrid::ExportText(const String& FileName) { ExportOptions()->Save(FileName, TqvGridExportType::qvgetTxt); }
void TqvDataGrid::ExportXml(const String& FileName) { ExportOptions()->Save(FileName, TqvGridExportType::qvgetXML); }
void TqvDataGrid::ExportSylk(const String& FileName) { ExportOptions()->Save(FileName, TqvGridExportType::qvgetSYLK); }
void TqvDataGrid::Export(const String& FileName, TqvGridExportType AType) { ExportOptions()->Save(FileName, AType); }

}  // namespace qv
