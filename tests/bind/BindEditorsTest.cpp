// The binding editors' factories, list editors, value cache and grid stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "bind/qvBindEditors.h"
#include "platform/ui/CtlTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Props.h"
#include "search/qvSearchBox.h"
#include "scrollgrid/qvDataGrid.h"
#include "foundation/qvEdit.h"

namespace bindtest {

using namespace fmx;
using namespace qv;

// A data grid of the application's own.
class TGridDescendant : public TqvDataGrid {
  // A distinct class derived from TqvDataGrid, so the factory's answer for descendants can be
  // checked.
  QV_CLASS(TGridDescendant, TqvDataGrid)
  explicit TGridDescendant(TComponent* AOwner) : TqvDataGrid(AOwner) {}
};
QV_REGISTER_CLASS_NOPROPS(TGridDescendant)

namespace {

// Turns an interface back into its object, so tests can compare identities and classes. It gives
// null when the interface is not a TObject.
TObject* ObjectOf(const IPtr<IInterface>& I) { return dynamic_cast<TObject*>(I.Get()); }

class BindEditors : public ctltest::TCtlTest {
 protected:
  // Puts two grids, a search box and a plain edit on the form, and creates one factory of each
  // kind directly, outside the framework's registry.
  void SetUp() override {
    ctltest::TCtlTest::SetUp();
    Grid = Add<TqvDataGrid>(10, 10, 200, 100);
    Descendant = Add<TGridDescendant>(10, 120, 200, 100);
    Box = Add<TqvSearchBox>(220, 10, 150, 22);
    Edit = Add<TqvEdit>(220, 40, 150, 22);
    GridFactory.Create();
    BoxFactory.Create();
  }
  void TearDown() override {
    // Entries a test put in point at editors that go with the test.
    if (GEditors) GEditors->Clear();
    ctltest::TCtlTest::TearDown();
  }
  TqvDataGrid* Grid = nullptr;
  TGridDescendant* Descendant = nullptr;
  TqvSearchBox* Box = nullptr;
  TqvEdit* Edit = nullptr;
  // The fixture owns both factories, so they go with each test.
  TOwned<TqvBindDataGridEditorFactory> GridFactory;
  TOwned<TqvBindSearchBoxEditorFactory> BoxFactory;
};

}  // namespace

TEST_F(BindEditors, FactoriesAnswerForBothListIdentifiersAndTheirOwnClassesOnly) {
  TGUID Lower = IID_IBindListEditor;
  // Lowers every character of the list editor identifier. The grid factory must still answer for
  // it, so identifiers match whatever their letter case.
  std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](char C) { return static_cast<char>(std::tolower(C)); });
  const struct {
    const char* Name;
    TGUID Intf;
    TObject* Object;
    bool Grid, Box;
  } Cases[] = {
      {"list editor, data grid", IID_IBindListEditor, Grid, true, false},
      {"common list editor, data grid", IID_IBindListEditorCommon, Grid, true, false},
      {"list editor, descendant of the data grid", IID_IBindListEditor, Descendant, true, false},
      {"list editor in lower case, data grid", Lower, Grid, true, false},
      {"grid editor, data grid", IID_IBindGridEditor, Grid, false, false},
      {"no identifier, data grid", TGUID(), Grid, false, false},
      {"list editor, search box", IID_IBindListEditor, Box, false, true},
      {"common list editor, search box", IID_IBindListEditorCommon, Box, false, true},
      {"grid editor, search box", IID_IBindGridEditor, Box, false, false},
      {"list editor, plain edit", IID_IBindListEditor, Edit, false, false},
      {"list editor, nil", IID_IBindListEditor, nullptr, false, false},
  };
  // The grid factory answers only the data grid and its descendant, and the search box factory
  // only the search box. Neither factory answers the grid editor identifier, an empty identifier,
  // a plain edit or null.
  for (const auto& C : Cases) {
    EXPECT_EQ(GridFactory->Supports(C.Intf, C.Object), C.Grid) << C.Name;
    EXPECT_EQ(BoxFactory->Supports(C.Intf, C.Object), C.Box) << C.Name;
  }
}

TEST_F(BindEditors, CreateEditorGivesANewEditorEachTimeUnlessGEditorsHoldsOne) {
  IPtr<IInterface> A = GridFactory->CreateEditor(IID_IBindListEditor, Grid);
  IPtr<IInterface> B = GridFactory->CreateEditor(IID_IBindListEditor, Grid);
  ASSERT_TRUE(A && B);
  // Two calls for the same grid give two distinct editors.
  EXPECT_NE(ObjectOf(A), ObjectOf(B));
  EXPECT_TRUE(Is<TqvBindListDataGridEditor>(ObjectOf(A)));
  EXPECT_TRUE(Is<TqvBindListSearchBoxEditor>(ObjectOf(BoxFactory->CreateEditor(IID_IBindListEditor, Box))));
  // The editor the dictionary holds for the object comes back, whatever the identifier.
  IPtr<IBindListEditorCommon> Held(Create<TqvBindListDataGridEditor>(Grid));
  // The IPtr keeps the held editor alive while GEditors refers to it, and TearDown clears the
  // entry.
  GEditors->Add(Grid, dynamic_cast<TObject*>(Held.Get()));
  EXPECT_EQ(ObjectOf(GridFactory->CreateEditor(IID_IBindGridEditor, Grid)), dynamic_cast<TObject*>(Held.Get()));
  // Other objects still get new ones.
  EXPECT_NE(ObjectOf(GridFactory->CreateEditor(IID_IBindListEditor, Descendant)), dynamic_cast<TObject*>(Held.Get()));
}

TEST_F(BindEditors, AWrongEntryInGEditorsFailsTheAssertion) {
  IPtr<IBindListEditorCommon> BoxEditor(Create<TqvBindListSearchBoxEditor>(Box));
  IPtr<IBindListEditorCommon> GridEditor(Create<TqvBindListDataGridEditor>(Grid));
  // Each entry pairs an object with an editor of the wrong kind, or with the form, which is no
  // editor at all.
  GEditors->Add(Grid, dynamic_cast<TObject*>(BoxEditor.Get()));  // the other kind of editor
  GEditors->Add(Descendant, Form);                               // no editor at all
  GEditors->Add(Box, dynamic_cast<TObject*>(GridEditor.Get()));
  const struct {
    const char* Name;
    TBindEditorFactory* Factory;
    TObject* Object;
  } Cases[] = {{"grid, search box editor", GridFactory, Grid},
               {"grid, a form", GridFactory, Descendant},
               {"search box, grid editor", BoxFactory, Box}};
  for (const auto& C : Cases) {
    try {
      C.Factory->CreateEditor(IID_IBindListEditor, C.Object);
      // Reached only when CreateEditor returned instead of throwing.
      ADD_FAILURE() << C.Name << ": no exception";
    } catch (const EAssertionFailed& E) {
      EXPECT_EQ(E.Message(), u"Assertion failure") << C.Name;
    }
  }
}

TEST_F(BindEditors, EditorsGiveSelectedFromZeroAndLeaveTheListOperationsAbstract) {
  // Editors of both kinds, with an owner and without one, must behave the same.
  const IPtr<IBindListEditorCommon> Editors[] = {
      IPtr<IBindListEditorCommon>(Create<TqvBindListDataGridEditor>(Grid)),
      IPtr<IBindListEditorCommon>(Create<TqvBindListDataGridEditor>(nullptr)),
      IPtr<IBindListEditorCommon>(Create<TqvBindListSearchBoxEditor>(Box)),
      IPtr<IBindListEditorCommon>(Create<TqvBindListSearchBoxEditor>(nullptr)),
  };
  for (const auto& E : Editors) {
    const std::string Name = StringToUtf8(dynamic_cast<TObject*>(E.Get())->ClassName());
    // The out values start at the sentinels "x", "y" and -7, so the checks show that both getters
    // wrote them.
    String Getter = u"x", Setter = u"y";
    int GetBase = -7, SetBase = -7;
    EXPECT_TRUE(E->GetPositionGetter(Getter, GetBase)) << Name;
    EXPECT_TRUE(E->GetPositionSetter(Setter, SetBase)) << Name;
    EXPECT_EQ(Getter, u"Selected");
    EXPECT_EQ(Setter, u"Selected");
    EXPECT_EQ(GetBase, 0);
    EXPECT_EQ(SetBase, 0);
    // These editors do not implement the row count or the item index, and raise EAbstractError for
    // them.
    EXPECT_THROW(E->GetRowCount(), EAbstractError);
    EXPECT_THROW(E->SetItemIndex(0), EAbstractError);
  }
}

TEST(ValueCache, KeepsTheValuesOfOneRowOnly) {
  TOwned<TqvValueCache> C;
  C.Create();
  // An empty cache reports row -1 and gives an empty value for any column.
  EXPECT_EQ(C->Row(), -1);
  EXPECT_TRUE(C->Get(2).IsEmpty());
  // Add takes the column, the row and the value: here columns 2 and 3 of row 5.
  C->Add(2, 5, TValue(u"two"));
  C->Add(3, 5, TValue(30));
  EXPECT_EQ(C->Row(), 5);
  EXPECT_EQ(C->Get(2).AsString(), u"two");
  EXPECT_EQ(C->Get(3).AsInteger(), 30);
  C->Add(3, 5, TValue(31));  // the same column again replaces the value
  EXPECT_EQ(C->Get(3).AsInteger(), 31);
  C->Add(2, 6, TValue(u"new"));  // another row forgets the old one's values
  EXPECT_EQ(C->Row(), 6);
  EXPECT_EQ(C->Get(2).AsString(), u"new");
  EXPECT_TRUE(C->Get(3).IsEmpty());
  // Clear returns the cache to its empty state.
  C->Clear();
  EXPECT_EQ(C->Row(), -1);
  EXPECT_TRUE(C->Get(2).IsEmpty());
}

TEST_F(BindEditors, GridStandInsReadEmptyAndPassWrittenDataToTheCallback) {
  TOwned<TqvGridItemEditorObject> Item;
  Item.Create(Grid);
  EXPECT_EQ(Item->Owner(), Grid);
  Item->SetCells(1, u"typed");
  EXPECT_EQ(Item->GetCells(1), u"");

  std::vector<TValue> Got;
  TOwned<TqvGridDataObject> Data;
  Data.Create(Grid, 2, [&](const TValue& V) { Got.push_back(V); });
  EXPECT_EQ(Data->Owner(), Grid);
  EXPECT_EQ(Data->Column(), 2);
  // Through the property table, as the framework writes members.
  SetPropValue(Data, u"Data", TValue(u"abc"));
  ASSERT_EQ(Got.size(), 1u);
  EXPECT_EQ(Got[0].AsString(), u"abc");
  // The written value went only to the callback, and the object reads back empty.
  EXPECT_TRUE(Data->GetData().IsEmpty());
  // Without a callback a written value goes nowhere.
  TOwned<TqvGridDataObject> Bare;
  // A null callback is allowed: writing then does nothing and raises nothing.
  Bare.Create(Grid, 0, nullptr);
  EXPECT_NO_THROW(Bare->SetData(TValue(1)));
}

}  // namespace bindtest
