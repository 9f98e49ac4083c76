// Inside a data grid the check box looks itself up as "checkcellstyle" with its text hidden, and
// both controls let the layout above their "background" fill the cell.
#include <gtest/gtest.h>

#include "CheckboxTest.h"
#include "scrollgrid/qvDataGrid.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/Objects.h"
#include "platform/ui/Styles.h"

namespace checkboxtest {

namespace {

using qv::TqvDataGrid;

// A control placed over the grid's first data cell, as a cell control is.
template <class T>
T* InCellOf(TqvDataGrid* Grid, TComponent* Owner) {
  auto* C = Create<T>(Owner);
  C->SetParent(Grid);
  C->SetBoundsRect(Grid->CellRect(1, 1));  // right of the indicator, below the titles
  return C;
}

// The cell styles with a text part and a background inside a layout of its own.
const char16_t* const CellStyles =
    u"object TStyleContainer\n"
    u"  object TLayout\n    StyleName = 'checkcellstyle'\n"
    u"    object TLayout\n      Align = Center\n      Size.Width = 20.000000000000000000\n"
    u"      Size.Height = 20.000000000000000000\n"
    u"      object TRectangle\n        StyleName = 'background'\n        Align = Center\n"
    u"        Size.Width = 14.000000000000000000\n        Size.Height = 14.000000000000000000\n      end\n"
    u"    end\n"
    u"    object TText\n      StyleName = 'text'\n      Align = Right\n    end\n"
    u"  end\n"
    u"end\n";

}  // namespace

TEST_F(CheckboxFormTest, InADataGridCellTheBoxFillsTheCellWithoutItsText) {
  auto* Book = Create<TStyleBook>(Form);
  Book->LoadFromText(CellStyles);
  Form->SetStyleBook(Book);
  auto* Grid = Add<TqvDataGrid>(10, 10, 300, 200);
  auto* InCell = InCellOf<qv::TqvCheckbox>(Grid, Form);
  ASSERT_GT(InCell->Width(), 20);
  ASSERT_GT(InCell->Height(), 14);
  auto* Outside = Add<qv::TqvCheckbox>(10, 220, 120, 19);
  EXPECT_EQ(InCell->ParentGrid(), Grid);
  EXPECT_EQ(Outside->ParentGrid(), nullptr);
  EXPECT_EQ(InCell->GetDefaultStyleLookupName(), u"checkcellstyle");
  EXPECT_EQ(Outside->GetDefaultStyleLookupName(), u"checkboxstyle");

  InCell->ApplyStyleLookup();
  auto* Background = dynamic_cast<TControl*>(InCell->FindStyleResource(u"background"));
  auto* Text = dynamic_cast<TText*>(InCell->FindStyleResource(u"text"));
  ASSERT_TRUE(Background && Text);
  auto* Around = dynamic_cast<TLayout*>(Background->Parent());
  ASSERT_TRUE(Around);
  EXPECT_EQ(Around->Align(), TAlignLayout::Client);
  EXPECT_FALSE(Text->Visible());
  // The box stays centred in the whole cell.
  TPointF Centre = InCell->AbsoluteToLocal(Background->LocalToAbsolute(TPointF{7, 7}));
  EXPECT_FLOAT_EQ(Centre.X, InCell->Width() / 2);
  EXPECT_FLOAT_EQ(Centre.Y, InCell->Height() / 2);

  // Outside a grid the same parts stay as the style has them.
  Outside->ApplyStyleLookup();
  auto* OwnText = dynamic_cast<TText*>(Outside->FindStyleResource(u"text"));
  ASSERT_TRUE(OwnText);
  EXPECT_TRUE(OwnText->Visible());
}

TEST_F(CheckboxFormTest, InADataGridCellTheSwitchsLayoutFillsTheCell) {
  auto* Grid = Add<TqvDataGrid>(10, 10, 300, 200);
  auto* S = InCellOf<qv::TqvSwitch>(Grid, Form);
  EXPECT_EQ(S->ParentGrid(), Grid);
  EXPECT_EQ(S->GetDefaultStyleLookupName(), u"switchstyle");
  S->ApplyStyleLookup();
  // The default switch style's background lies directly in the style's root layout.
  auto* Background = S->FindStyleResource(u"background");
  ASSERT_TRUE(Background);
  auto* Root = dynamic_cast<TLayout*>(Background->Parent());
  ASSERT_TRUE(Root);
  EXPECT_EQ(Root, S->ResourceLink());
  EXPECT_EQ(Root->Align(), TAlignLayout::Client);
}

}  // namespace checkboxtest
