// Bindings read from a form file: the links sit inside the bindings list, name their source
// and control, and activate themselves once the form is loaded.
#include <gtest/gtest.h>

#include "BindTestControls.h"
#include "platform/bind/BindLinks.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/bind/BindUnit.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"

using namespace fmx;
using namespace bindtest;

namespace {
// A form whose form-file children are only the components without a parent. A link whose parent is
// the bindings list is therefore written inside the list, not again at form level.
class TBindTestForm : public TComponent {
  QV_CLASS(TBindTestForm, TComponent)
  explicit TBindTestForm(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (TComponent* C : ComponentList())
      if (!C->HasParent()) Proc(C);
  }
};
QV_REGISTER_CLASS_NOPROPS(TBindTestForm)
}  // namespace

TEST(BindFormFile, LinksAreReadIntoTheirListAndActivateWhenLoaded) {
  // Initializes the binding unit before reading, and registers the form and edit classes so the
  // reader can create them by the names in the text.
  InitializeUnit(Unit_Bind());
  RegisterTestControls();
  RegisterClasses({TBindTestForm::StaticClass(), TTestEdit::StaticClass()});
  const String Text = S(R"(object Form1: TBindTestForm
  object Edit1: TTestEdit
  end
  object Source1: TPrototypeBindSource
    RecordCount = 3
    FieldDefs = <
      item
        Name = 'City'
      end>
  end
  object BindingsList1: TBindingsList
    object LinkControlToField1: TLinkControlToField
      Category = 'Quick Bindings'
      DataSource = Source1
      FieldName = 'City'
      Control = Edit1
      Track = False
    end
  end
end
)");
  // Reading creates the components with the form as owner, sets their properties, and then lets
  // the complete, auto-activating link activate on load.
  auto* Form = ReadComponentFromTextAs<TBindTestForm>(Text);
  auto* Edit = dynamic_cast<TTestEdit*>(Form->FindComponent(u"Edit1"));
  auto* List = dynamic_cast<TBindingsList*>(Form->FindComponent(u"BindingsList1"));
  auto* Link = dynamic_cast<TLinkControlToField*>(Form->FindComponent(u"LinkControlToField1"));
  ASSERT_TRUE(Edit && List && Link);
  // Nested inside the list in the text, the link is still owned by the form. The list is its
  // parent.
  EXPECT_EQ(Link->Owner(), Form);
  EXPECT_EQ(Link->BindingsList(), List);
  EXPECT_EQ(Link->Category(), u"Quick Bindings");
  EXPECT_FALSE(Link->Track());
  EXPECT_TRUE(Link->Active());
  // The prototype source gives the first record City1 for its City field.
  EXPECT_EQ(Edit->Text, u"City1");

  // Written back, the link appears inside the list with what differs from the defaults.
  TWriter W;
  W.WriteRootComponent(Form);
  String Out = W.Text();
  auto ListPos = Out.find(u"object BindingsList1: TBindingsList");
  auto LinkPos = Out.find(u"object LinkControlToField1: TLinkControlToField");
  ASSERT_NE(ListPos, String::npos);
  ASSERT_NE(LinkPos, String::npos);
  // The link follows the list's header, which holds only when it is written as the list's child.
  EXPECT_LT(ListPos, LinkPos);
  EXPECT_NE(Out.find(u"Control = Edit1"), String::npos);
  EXPECT_NE(Out.find(u"Track = False"), String::npos);
  // AutoActivate keeps its default and is not written, while Track = False differs from the
  // default and is written.
  EXPECT_EQ(Out.find(u"AutoActivate"), String::npos);
  Form->Free();
}
