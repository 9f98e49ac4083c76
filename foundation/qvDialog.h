// The abstract base of the pack's non-visual dialog components, so that a control can run any of
// them and ask which data set it works on without knowing the concrete dialog.
#pragma once

#include "platform/data/DB.h"
#include "platform/rtl/Units.h"
#include "platform/ui/FmxTypes.h"

namespace qv {

class TqvCustomDialog : public fmx::TFmxObject {
  QV_CLASS(TqvCustomDialog, fmx::TFmxObject)
  explicit TqvCustomDialog(fmx::TComponent* AOwner) : fmx::TFmxObject(AOwner) {}
  // Shows the dialog; True when the user confirmed it. Descendants implement it; the base
  // raises EAbstractError.
  virtual bool Execute();
  // The data set the dialog works on. Descendants implement it; the base raises EAbstractError.
  virtual fmx::TDataSet* GetPrimaryDataSet();
};

using TqvCustomDialogClass = fmx::TClass;

// The unit: its initialization registers the dialog base with the class registry, so that form
// files find dialog classes (each concrete dialog registers itself) alongside the framework's.
fmx::TUnit& Unit_qvDialog();

}  // namespace qv
