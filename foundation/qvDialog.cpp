/*
 * Registers the dialog base with the class registry and gives its Execute and GetPrimaryDataSet
 * bodies that raise EAbstractError.
 */
#include "foundation/qvDialog.h"

#include "platform/rtl/ClassReg.h"
#include "platform/ui/UIUnits.h"

namespace qv {

using namespace fmx;

QV_REGISTER_CLASS_NOPROPS(TqvCustomDialog)

bool TqvCustomDialog::Execute() { throw EAbstractError(SysConst::SAbstractError); }

TDataSet* TqvCustomDialog::GetPrimaryDataSet() { throw EAbstractError(SysConst::SAbstractError); }

QV_UNIT(
    Unit_qvDialog, {&Unit_FmxTypes}, [] { RegisterClass(TqvCustomDialog::StaticClass()); }, nullptr)

}  // namespace qv
