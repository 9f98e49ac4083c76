// Tab order inside the panel (reading order, scrolling the new control into view) and the
// editor font taken from the style's "editstyle" with the data overrides on top.
#include <algorithm>

#include "foundation/qvCommon.h"
#include "recpanel/qvRecPanel.h"
#include "foundation/qvStyles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Objects.h"

namespace qv {

using namespace fmx;

// Children are sorted with TqvTabComparerYX, and the stable sort keeps the child order on ties. A
// visible, focusable styled control is collected. Any other child is searched recursively, so
// nested containers take part in the same order.
void TqvRecordViewPanel::AddChildrenToList(TFmxObject* Parent, std::vector<TFmxObject*>& List) {
  if (!Parent || Parent->ChildrenCount() == 0) return;
  std::vector<TFmxObject*> Children;
  for (int I = 0; I < Parent->ChildrenCount(); ++I) Children.push_back(Parent->Children()[I]);
  TqvTabComparerYX Cmp;
  std::stable_sort(Children.begin(), Children.end(),
                   [&](TFmxObject* A, TFmxObject* B) { return Cmp.Compare(A, B) < 0; });
  for (TFmxObject* Child : Children) {
    // A candidate is a visible, focusable styled control; its own children are not searched.
    auto* C = dynamic_cast<TStyledControl*>(Child);
    if (C && C->Visible() && C->CanFocus()) List.push_back(Child);
    else AddChildrenToList(Child, List);
  }
}

// Pos stays -1 when the focused control is not in the list, so a forward tab goes to the first
// control and a backward tab returns false. At either end the result is false.
bool TqvRecordViewPanel::Tab(bool GoForward) {
  TCustomForm* Form = qvGetParentForm(this);
  if (!Form) return false;
  std::vector<TFmxObject*> List;
  AddChildrenToList(this, List);
  int Pos = -1;
  if (IControl* F = Form->Focused()) {
    auto It = std::find(List.begin(), List.end(), F->GetObject());
    if (It != List.end()) Pos = static_cast<int>(It - List.begin());
  }
  TScrollBar* Bar = VScrollBar();
  if (GoForward) {
    if (Pos + 1 >= static_cast<int>(List.size())) return false;
    auto* C = static_cast<TStyledControl*>(List[Pos + 1]);
    C->SetFocus();
    if (Bar) {
      // The view scrolls down just far enough to show the control's bottom edge. With Y 300,
      // height 22 and a viewport 200 high, the target is 122. The view never scrolls up here.
      const float Target = C->Position()->Y() + C->Height() - ViewportRect().Height();
      if (Bar->Value() < Target) Bar->SetValue(Target);
    }
    return C->IsFocused();
  }
  if (Pos <= 0) return false;
  auto* C = static_cast<TStyledControl*>(List[Pos - 1]);
  C->SetFocus();
  // Going backward, the view scrolls up only when the control's top is above the current scroll
  // value.
  if (Bar && Bar->Value() > C->Position()->Y()) Bar->SetValue(C->Position()->Y());
  return C->IsFocused();
}

// The font comes from the style's "editstyle" font part. A part that is not a TFontObject throws
// EInvalidCast. The Data overrides follow: family and size only when set, while FontStyle is
// always applied, even when empty.
void TqvRecordViewPanel::UpdateFontAttributesFromStyle() {
  TFmxObject* Style = qvGetStyle(Scene(), u"editstyle");
  if (TFmxObject* FontPart = qvGetStyle(Style, u"font")) {
    auto* FO = dynamic_cast<TFontObject*>(FontPart);
    if (!FO) throw EInvalidCast(u"Invalid class typecast");
    FFont->Assign(FO->Font());
  }
  TqvOverrideStyleSettings* D = FOverrideStyleSettings->Data();
  if (!D->FontFamily().empty()) FFont->SetFamily(D->FontFamily());
  if (D->FontSize() != 0) FFont->SetSize(D->FontSize());
  FFont->SetStyle(D->FontStyle());
  if (auto* B = dynamic_cast<TBrushObject*>(qvGetStyle(Style, u"foreground"))) SetFontColor(B->Brush()->Color());
}

}  // namespace qv
