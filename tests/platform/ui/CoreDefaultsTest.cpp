// Declared defaults against constructed values: a form file leaves out a value equal to the
// declared default, so a class whose constructor starts elsewhere would lose that value on the
// way through a form file or a Clone.
#include <gtest/gtest.h>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Props.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Objects.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UIUnits.h"

using namespace fmx;

namespace coredefaults {

// Declared defaults that differ from the value Instance starts with, as "Path: value / default".
void CollectMismatches(TObject* Instance, const String& Path, std::vector<std::string>& Out, int Depth = 0) {
  if (Depth > 4) return;
  for (PPropInfo P : Instance->ClassType()->AllProps()) {
    if (!P->Published || P->StoredFn || !P->StoredFlag) continue;
    // A size set by a constructor clears PlatformDefault; it is written then, as on the platform.
    if (P->Name == u"PlatformDefault") continue;
    TValue V = P->Getter(Instance);
    switch (P->Kind()) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkInt64:
      case TTypeKind::tkEnumeration:
      case TTypeKind::tkSet:
        if (P->OrdDefault && V.AsOrdinal() != *P->OrdDefault)
          Out.push_back(StringToUtf8(Path + P->Name) + ": " + std::to_string(V.AsOrdinal()) + " / " +
                        std::to_string(*P->OrdDefault));
        break;
      case TTypeKind::tkFloat: {
        std::optional<double> D = P->FloatDefault;
        if (!D && P->OrdDefault) D = static_cast<double>(*P->OrdDefault);
        if (D && V.AsExtended() != *D)
          Out.push_back(StringToUtf8(Path + P->Name) + ": " + std::to_string(V.AsExtended()) + " / " +
                        std::to_string(*D));
        break;
      }
      case TTypeKind::tkClass: {
        TObject* Sub = V.AsObject();
        if (Sub && !dynamic_cast<TComponent*>(Sub) && !dynamic_cast<TCollection*>(Sub))
          CollectMismatches(Sub, Path + P->Name + u".", Out, Depth + 1);
        break;
      }
      default:
        break;
    }
  }
}

TEST(Defaults, ConstructedValuesEqualDeclaredDefaults) {
  const char* Names[] = {"TLayout",
                         "TContent",
                         "TPanel",
                         "TRectangle",
                         "TText",
                         "TLabel",
                         "TImage",
                         "TImageControl",
                         "TSubImage",
                         "TStyleObject",
                         "TBrushObject",
                         "TFontObject",
                         "TLine",
                         "TPath",
                         "TButton",
                         "TSwitch",
                         "TCheckBox",
                         "TScrollBar",
                         "TSmallScrollBar",
                         "TTrack",
                         "TThumb",
                         "TScrollBox",
                         "TVertScrollBox",
                         "THeader",
                         "THeaderItem",
                         "TListBox",
                         "TListBoxItem",
                         "TPopupBox",
                         "TPopup",
                         "TCalendar",
                         "TEdit",
                         "TMemo",
                         "TAniIndicator",
                         "TPopupMenu",
                         "TMenuItem",
                         "TFloatAnimation",
                         "TColorAnimation",
                         "TTimer",
                         "TShadowEffect",
                         "TGlowEffect",
                         "TForm",
                         "TStyleBook",
                         "TAction",
                         "TActionList",
                         "TClearEditButton",
                         "TEllipsesEditButton",
                         "TDropDownEditButton",
                         "TSearchEditButton",
                         "TEditButton"};
  std::vector<std::string> Bad;
  for (const char* N : Names) {
    TClass C = GetClass(S(N));
    if (!C) {
      Bad.push_back(std::string(N) + " not registered");
      continue;
    }
    TObject* O = C->NewInstance(nullptr);
    O->AfterConstruction();
    CollectMismatches(O, S(N) + u".", Bad);
    O->Free();
  }
  std::string All;
  for (auto& B : Bad) All += B + "\n";
  EXPECT_TRUE(Bad.empty()) << All;
}

// Text settings whose owner starts them elsewhere than the declared defaults: each value set
// back to the common default survives a Clone (the style's text parts are copied this way).
TEST(Defaults, TextSettingsKeepEveryAlignmentThroughClone) {
  struct TCase {
    const char* Class;
    TTextAlign H, V;
    bool Wrap;
  };
  const TCase Cases[] = {
      {"TText", TTextAlign::Leading, TTextAlign::Center, false},    // starts centred and wrapping
      {"TButton", TTextAlign::Leading, TTextAlign::Center, false},  // starts centred
      {"TMemo", TTextAlign::Leading, TTextAlign::Center, false},    // starts at the top
      {"TLabel", TTextAlign::Center, TTextAlign::Leading, true},
  };
  for (const TCase& K : Cases) {
    SCOPED_TRACE(K.Class);
    auto* Src = static_cast<TFmxObject*>(GetClass(S(K.Class))->NewInstance(nullptr));
    Src->AfterConstruction();
    PPropInfo P = GetPropInfo(Src, u"TextSettings");
    ASSERT_NE(P, nullptr);
    auto* T = static_cast<TTextSettings*>(P->Getter(Src).AsObject());
    T->SetHorzAlign(K.H);
    T->SetVertAlign(K.V);
    T->SetWordWrap(K.Wrap);
    TFmxObject* Copy = Src->Clone(nullptr);
    auto* CT = static_cast<TTextSettings*>(P->Getter(Copy).AsObject());
    EXPECT_EQ(CT->HorzAlign(), K.H);
    EXPECT_EQ(CT->VertAlign(), K.V);
    EXPECT_EQ(CT->WordWrap(), K.Wrap);
    Copy->Free();
    Src->Free();
  }
}

}  // namespace coredefaults
