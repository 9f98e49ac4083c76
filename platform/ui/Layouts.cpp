/*
 * Registers the three container classes with their streamed property defaults and sets up each
 * one's constructor state. TLayout and TContent turn hit testing off, so presses pass through
 * them; TContent is also not stored, and after each realign it records the size it was aligned at.
 */
#include "platform/ui/Layouts.h"

#include "platform/rtl/ClassReg.h"

namespace fmx {

QV_REGISTER_CLASS(TLayout, [](auto& C) {
  C.Prop(u"HitTest", &TLayout::HitTest, &TLayout::SetHitTest).Default(false);
  C.Prop(u"CanParentFocus", &TLayout::CanParentFocus, &TLayout::SetCanParentFocus).Default(true);
})
QV_REGISTER_CLASS(TContent,
                  [](auto& C) { C.Prop(u"HitTest", &TContent::HitTest, &TContent::SetHitTest).Default(false); })
QV_REGISTER_CLASS_NOPROPS(TPanel)

TLayout::TLayout(TComponent* AOwner) : TControl(AOwner) {
  SetHitTest(false);
  SetCanParentFocus(true);
}

TContent::TContent(TComponent* AOwner) : TControl(AOwner) {
  SetHitTest(false);
  SetStored(false);
}

void TContent::DoRealign() {
  TControl::DoRealign();
  FLastAlignedSize = {Width(), Height()};
}

TRectF TContent::GetClipRect() {
  // With a parent, the clip is the parent's local rectangle, mapped through absolute coordinates
  // into this control's own coordinates.
  if (TControl* P = ParentControl()) return AbsoluteToLocal(P->LocalToAbsolute(P->LocalRect()));
  return TControl::GetClipRect();
}

TPanel::TPanel(TComponent* AOwner) : TStyledControl(AOwner) {}

QV_UNIT(
    Unit_Layouts, {},
    [] {
      RegisterClasses({TLayout::StaticClass(), TContent::StaticClass(), TPanel::StaticClass()});
    },
    nullptr)

}  // namespace fmx
