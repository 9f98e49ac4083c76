// The dialog base: a concrete dialog is created by class name from a form file and run through
// the base class; the base itself answers neither operation.
#include "FoundationTest.h"
#include "platform/data/MemDataSet.h"
#include "foundation/qvDialog.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Forms.h"

using namespace fmx;
using namespace foundationtest;

namespace dialogtest {

// A dialog that confirms when told to and works on the data set it is given.
class TConfirmDialog : public qv::TqvCustomDialog {
  QV_CLASS(TConfirmDialog, qv::TqvCustomDialog)
  explicit TConfirmDialog(TComponent* AOwner) : qv::TqvCustomDialog(AOwner) {}
  bool Answer = false;
  TDataSet* Data = nullptr;
  int Runs = 0;
  bool Execute() override {
    ++Runs;
    return Answer;
  }
  TDataSet* GetPrimaryDataSet() override { return Data; }
};

QV_REGISTER_CLASS(TConfirmDialog, [](auto& C) { C.Prop(u"Answer", &TConfirmDialog::Answer).Default(false); })

}  // namespace dialogtest

namespace {

using dialogtest::TConfirmDialog;

class Dialog : public FoundationTest {};

TEST_F(Dialog, DialogsAreReadFromFormFilesAndRunThroughTheBase) {
  RegisterClass(TConfirmDialog::StaticClass());
  EXPECT_NE(GetClass(u"TqvCustomDialog"), nullptr);  // registered by the unit
  auto* Form = Create<TForm>(nullptr);
  TFreeLater K{Form};
  ReadComponentFromText(S(R"(object Form1: TForm
  object AskUser: TConfirmDialog
    Answer = True
  end
end
)"),
                        Form);
  auto* Found = dynamic_cast<qv::TqvCustomDialog*>(Form->FindComponent(u"AskUser"));
  ASSERT_NE(Found, nullptr);
  auto* DS = Create<TMemDataSet>(Form);
  static_cast<TConfirmDialog*>(Found)->Data = DS;
  EXPECT_TRUE(Found->Execute());
  EXPECT_EQ(Found->GetPrimaryDataSet(), DS);
  EXPECT_EQ(static_cast<TConfirmDialog*>(Found)->Runs, 1);
}

TEST_F(Dialog, TheBaseAnswersNeitherOperation) {
  auto* Base = Create<qv::TqvCustomDialog>(nullptr);
  TFreeLater K{Base};
  EXPECT_THROW(Base->Execute(), EAbstractError);
  EXPECT_THROW(Base->GetPrimaryDataSet(), EAbstractError);
}

}  // namespace
