// Form files as the designer writes them: typed numbers, list box items, aligned panels in a
// scroll box and a label's size survive reading, writing and reading again; a value a property
// cannot hold is refused on reading with its line named.
#include "CtlTestUtil.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/StdCtrls.h"

using namespace fmx;
using namespace ctltest;

namespace {

class FormRoundTrip : public TCtlTest {
 protected:
  // Reads Text, writes it, reads that and writes again: both written texts must be equal.
  TComponent* ReadTwice(const char* Text, String* Written = nullptr) {
    TComponent* First = ReadComponentFromText(S(Text));
    String W1 = WriteComponentToText(First);
    First->Free();
    TComponent* Second = ReadComponentFromText(W1);
    String W2 = WriteComponentToText(Second);
    EXPECT_EQ(StringToUtf8(W1), StringToUtf8(W2));
    if (Written) *Written = W1;
    return Second;
  }
};

TEST_F(FormRoundTrip, NumbersWithATypeSuffixRead) {
  auto* F = static_cast<TForm*>(ReadTwice(R"(object F: TForm
  object P: TPanel
    Position.X = 384s
    Position.Y = 5.0s
    Size.Width = 120s
    Size.Height = 40.5s
  end
end
)"));
  auto* P = static_cast<TControl*>(F->FindComponent(u"P"));
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Position()->X(), 384.0f);
  EXPECT_EQ(P->Position()->Y(), 5.0f);
  EXPECT_EQ(P->Width(), 120.0f);
  EXPECT_EQ(P->Height(), 40.5f);
  F->Free();
}

TEST_F(FormRoundTrip, ListBoxItemsAreNeitherDoubledNorLost) {
  // Items as strings, items as objects (as the designer writes them), and both in one list.
  struct TCase {
    const char* Text;
    const char16_t* Items;
  } Cases[] = {{R"(object F: TForm
  object L: TListBox
    Items.Strings = (
      'one'
      'two')
  end
end
)",
                u"one|two"},
               {R"(object F: TForm
  object L: TListBox
    object I1: TListBoxItem
      Text = 'one'
    end
    object I2: TListBoxItem
      Text = 'two'
    end
  end
end
)",
                u"one|two"},
               {R"(object F: TForm
  object L: TListBox
    Items.Strings = (
      'one'
      'two')
    object I3: TListBoxItem
      Text = 'three'
    end
  end
end
)",
                u"one|two|three"}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    auto* F = static_cast<TForm*>(ReadTwice(C.Text));
    auto* L = static_cast<TListBox*>(F->FindComponent(u"L"));
    ASSERT_NE(L, nullptr);
    String Items;
    for (int I = 0; I < L->Count(); ++I) Items += (I ? u"|" : u"") + L->Items()->Strings(I);
    EXPECT_EQ(StringToUtf8(Items), StringToUtf8(C.Items));
    F->Free();
  }
}

TEST_F(FormRoundTrip, TopAlignedPanelsInAScrollBoxKeepTheirOrder) {
  auto* F = static_cast<TForm*>(ReadTwice(R"(object F: TForm
  object B: TScrollBox
    Size.Width = 200.000000000000000000
    Size.Height = 300.000000000000000000
    object P1: TPanel
      Align = Top
      Size.Height = 30.000000000000000000
    end
    object P2: TPanel
      Align = Top
      Size.Height = 40.000000000000000000
    end
    object P3: TPanel
      Align = Top
      Size.Height = 50.000000000000000000
    end
  end
end
)"));
  float Y1 = static_cast<TControl*>(F->FindComponent(u"P1"))->Position()->Y();
  float Y2 = static_cast<TControl*>(F->FindComponent(u"P2"))->Position()->Y();
  float Y3 = static_cast<TControl*>(F->FindComponent(u"P3"))->Position()->Y();
  EXPECT_LT(Y1, Y2);
  EXPECT_LT(Y2, Y3);
  F->Free();
}

TEST_F(FormRoundTrip, LabelHeightIsWritten) {
  String W;
  auto* F = static_cast<TForm*>(ReadTwice(R"(object F: TForm
  object L: TLabel
    Size.Width = 80.000000000000000000
    Size.Height = 50.000000000000000000
    Text = 'Name'
  end
end
)",
                                          &W));
  EXPECT_NE(W.find(u"Size.Height = 50"), String::npos) << StringToUtf8(W);
  EXPECT_EQ(static_cast<TControl*>(F->FindComponent(u"L"))->Height(), 50.0f);
  F->Free();
}

TEST_F(FormRoundTrip, AValueThePropertyCannotHoldIsRefusedWithItsLine) {
  const char* Text = R"(object F: TForm
  object P: TPanel
    Position.X = 1E300
  end
end
)";
  try {
    ReadComponentFromText(S(Text))->Free();
    ADD_FAILURE() << "read";
  } catch (const EReadError& E) {
    EXPECT_NE(E.Message().find(u"line 3"), String::npos) << StringToUtf8(E.Message());
  }
  // The most negative whole number reads as itself.
  auto* P = Create<TPanel>(Form);
  EXPECT_NO_THROW(ReadPropertiesFromText(S("Tag = -$8000000000000000\n"), P));
  EXPECT_EQ(P->Tag(), INT64_MIN);
}

}  // namespace
