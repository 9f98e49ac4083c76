// The grids' record indicator: the extra style and its browse and edit icons.
#include "scrollgrid/qvGridIndicator.h"

#include "foundation/qvStyles.h"
#include "platform/ui/Styles.h"

namespace qv {

using namespace fmx;

namespace {
const char16_t* const ExtraStyleName = u"qvdatagridextrastyle";
const char16_t* const ExtraStyleResource = u"VLFIREMONKEY";
}  // namespace

TFmxObject* qvGridExtraStyle(TControl* Grid, TComponentRef<TFmxObject>& Cache) {
  IScene* S = Grid->Scene();
  TStyleBook* Book = S ? S->GetStyleBook() : nullptr;
  if (Book)
    if (TFmxObject* Style = qvGetStyle(S, ExtraStyleName)) return Style;
  if (Cache) return Cache;  // cloned from the resource once, then reused
  // Without a usable style book or a cached copy, the built-in resource is loaded as a temporary
  // root that holds the extra style among its parts.
  auto* Root = dynamic_cast<TControl*>(TStyleManager::LoadFromResource(HInstance, ExtraStyleResource, RT_RCDATA));
  if (!Root) return nullptr;
  TFmxObject* Part = Root->FindStyleResource(ExtraStyleName);
  // The part is cloned with Grid as owner, so the copy outlives Root, which is freed next.
  TFmxObject* Style = Part ? Part->Clone(Grid) : nullptr;
  Root->Free();
  if (!Style) return nullptr;
  // The clone is named like the style it came from, so later lookups by ExtraStyleName can match
  // it once it sits in the style book.
  Style->SetStyleName(ExtraStyleName);
  Cache = Style;
  if (Book && Book->Style()) {
    if (auto* C = dynamic_cast<TControl*>(Style)) C->Position()->SetPoint(TPointF(0, 0));
    Style->SetParent(Book->Style());
  }
  return Style;
}

TFmxObject* qvIndicatorPart(TFmxObject* ExtraStyle, bool Editing) {
  return ExtraStyle ? ExtraStyle->FindStyleResource(Editing ? u"indicatoredit" : u"indicatorbrowse") : nullptr;
}

TControl* qvPartIcon(TFmxObject* Part) {
  if (!Part) return nullptr;
  // Children that are not controls are skipped, so the icon is the first control child, not
  // necessarily the first child.
  for (TFmxObject* C : Part->Children())
    if (auto* Ctl = dynamic_cast<TControl*>(C)) return Ctl;
  return nullptr;
}

}  // namespace qv
