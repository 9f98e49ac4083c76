// The registries: observable members along the class chain, editor factories, and the
// editor bases.
#include <gtest/gtest.h>

#include "BindTestControls.h"
#include "platform/rtl/ClassReg.h"

using namespace fmx;
using namespace bindtest;

namespace {

// The base class exposes a String member and the derived class an int member, so the reported
// member type shows which registration was found.
class TBaseEditLike : public TComponent {
  QV_CLASS(TBaseEditLike, TComponent)
  explicit TBaseEditLike(TComponent* AOwner) : TComponent(AOwner) {}
  String BindValue;
};
class TDerivedEditLike : public TBaseEditLike {
  QV_CLASS(TDerivedEditLike, TBaseEditLike)
  using TBaseEditLike::TBaseEditLike;
  int LookupValue = 0;
};
// Each registration publishes the member by name together with its type; the Kind checks read that
// type.
QV_REGISTER_CLASS(TBaseEditLike, [](auto& C) { C.Public(u"BindValue", &TBaseEditLike::BindValue); })
QV_REGISTER_CLASS(TDerivedEditLike, [](auto& C) { C.Public(u"LookupValue", &TDerivedEditLike::LookupValue); })

class TOtherFactory : public TBindEditorFactory {
  // Accepts only list-editor requests for a TTestList. It counts every editor it makes in a static
  // counter shared by all tests, so the test compares before and after.
  QV_CLASS(TOtherFactory, TBindEditorFactory)
  TOtherFactory() = default;
  static inline int Made = 0;
  bool Supports(const TGUID& AIntf, TObject* AObject) override {
    return AIntf == IID_IBindListEditor && dynamic_cast<TTestList*>(AObject);
  }
  IPtr<IInterface> CreateEditor(const TGUID&, TObject*) override {
    ++Made;
    // Returns the plain base editor, not a TTestListEditor, so the test can tell which factory
    // answered.
    return IPtr<IInterface>(static_cast<IBindListEditor*>(new TBindListEditor()));
  }
};
QV_REGISTER_CLASS_NOPROPS(TOtherFactory)

}  // namespace

TEST(ObservableMembers, FoundAlongTheChainByClassOrNameAndGoneWhenUnregistered) {
  // Registered on the base class only. The lookup by the derived class's name walks up the chain
  // and reports the base class as the owner.
  RegisterObservableMember({TBaseEditLike::StaticClass()}, u"BindValue", u"FMX");
  auto* D = Create<TDerivedEditLike>(nullptr);
  D->ClassType();  // class information exists once the class has been asked for
  TObservableMember M;
  ASSERT_TRUE(FindObservableMember(u"TDerivedEditLike", M));
  EXPECT_EQ(M.MemberName, u"BindValue");
  EXPECT_EQ(M.Framework, u"FMX");
  EXPECT_EQ(M.ClassName, u"TBaseEditLike");
  ASSERT_NE(M.MemberType, nullptr);
  EXPECT_EQ(M.MemberType->Kind, TTypeKind::tkUString);

  // A nearer registration wins over the ancestor's; its type is the member's own.
  RegisterObservableMember({TDerivedEditLike::StaticClass()}, u"LookupValue", u"FMX");
  // The registration nearest to the object's class wins over the ancestor's.
  EXPECT_EQ(GetObservableMemberName(D), u"LookupValue");
  ASSERT_TRUE(FindObservableMember(TDerivedEditLike::StaticClass(), M));
  EXPECT_EQ(M.MemberType->Kind, TTypeKind::tkInteger);

  // Dropping the derived registration brings back the ancestor's member.
  UnregisterObservableMember({TDerivedEditLike::StaticClass()});
  EXPECT_EQ(GetObservableMemberName(D), u"BindValue");
  UnRegisterObservableMember({TBaseEditLike::StaticClass()});
  // With nothing registered along the chain the name is empty and the lookup fails.
  EXPECT_EQ(GetObservableMemberName(D), u"");
  EXPECT_FALSE(FindObservableMember(TDerivedEditLike::StaticClass(), M));
  D->Free();
}

// Platform controls have members registered without any call in the test.
TEST(ObservableMembers, PlatformControlsAreKnownByName) {
  TObservableMember M;
  ASSERT_TRUE(FindObservableMember(u"TCheckBox", M));
  EXPECT_EQ(M.MemberName, u"IsChecked");
  ASSERT_TRUE(FindObservableMember(u"TCustomEdit", M));
  EXPECT_EQ(M.MemberName, u"Text");
  EXPECT_FALSE(FindObservableMember(u"TNoSuchControl", M));
}

TEST(EditorFactories, TheLatestSupportingFactoryMakesTheEditor) {
  // After this call a list's list editor is a TTestListEditor.
  RegisterTestControls();
  auto* List = Create<TTestList>(nullptr);
  auto* Edit = Create<TTestEdit>(nullptr);
  auto Editor = GetBindEditorAs<IBindListEditor>(List, IID_IBindListEditor);
  ASSERT_TRUE(Editor);
  EXPECT_NE(dynamic_cast<TTestListEditor*>(Editor.Get()), nullptr);
  EXPECT_FALSE(GetBindEditor(Edit, IID_IBindListEditor));  // nobody supports an edit
  EXPECT_FALSE(GetBindEditor(List, IID_IBindGridEditor));  // nor a grid editor for a list
  EXPECT_FALSE(GetBindEditor(nullptr, IID_IBindListEditor));

  // The most recently registered supporting factory answers first: the counter rises by one and
  // the editor is no longer a TTestListEditor.
  RegisterBindEditorFactory({TOtherFactory::StaticClass()});
  int Before = TOtherFactory::Made;
  Editor = GetBindEditorAs<IBindListEditor>(List, IID_IBindListEditor);
  EXPECT_EQ(TOtherFactory::Made, Before + 1);
  EXPECT_EQ(dynamic_cast<TTestListEditor*>(Editor.Get()), nullptr);
  // Unregistering hands the requests back to the earlier factory.
  UnregisterBindEditorFactory({TOtherFactory::StaticClass()});
  EXPECT_FALSE(IsBindEditorFactoryRegistered(TOtherFactory::StaticClass()));
  Editor = GetBindEditorAs<IBindListEditor>(List, IID_IBindListEditor);
  EXPECT_NE(dynamic_cast<TTestListEditor*>(Editor.Get()), nullptr);

  // Registering a class that is not an editor factory throws.
  EXPECT_THROW(RegisterBindEditorFactory({TTestEdit::StaticClass()}), EBindCompError);
  List->Free();
  Edit->Free();
}

TEST(EditorFactories, BaseEditorsRaiseForListOperationsAndHaveNoPositionMember) {
  IPtr<TBindListEditor> List(new TBindListEditor());
  EXPECT_THROW(List->GetRowCount(), EAbstractError);
  EXPECT_THROW(List->AddItem(u"a", TValue()), EAbstractError);
  EXPECT_THROW(List->GetSelectedText(), EAbstractError);
  String Member = u"unchanged";
  int Base = 7;
  // Both position queries answer false and leave their output arguments as they were.
  EXPECT_FALSE(List->GetPositionGetter(Member, Base));
  EXPECT_FALSE(List->GetPositionSetter(Member, Base));
  EXPECT_EQ(Member, u"unchanged");
  // Update calls nest: two Begins and one End leave the count at 1.
  List->BeginUpdate();
  List->BeginUpdate();
  List->EndUpdate();
  EXPECT_EQ(List->GetUpdateCount(), 1);
  IPtr<TBindGridEditor> Grid(new TBindGridEditor());
  EXPECT_THROW(Grid->AddColumn(u"a"), EAbstractError);
  EXPECT_THROW(Grid->SetCell(0, 0, u"x"), EAbstractError);
}
