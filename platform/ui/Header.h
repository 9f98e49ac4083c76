// The header: a row of header items (buttons) left to right, each as wide as it is set, that the
// user can widen or narrow by dragging an item's right edge.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/StdCtrls.h"

namespace fmx {

class THeader;

class THeaderItem : public TCustomButton {
  QV_CLASS(THeaderItem, TCustomButton)
  explicit THeaderItem(TComponent* AOwner);
  bool Sizable() const { return FSizable; }
  void SetSizable(bool Value) { FSizable = Value; }
  THeader* Header() const;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  // Within this distance of the right edge a press sizes the item instead of clicking it.
  static constexpr float SplitterWidth = 4;
  static constexpr float MinWidth = 8;

 protected:
  void Paint() override;
  void Resize() override;
  void VisibleChanged() override;

 private:
  bool FSizable = true;
  bool FSizing = false;
  bool FWasSizing = false;
  float FDownX = 0, FDownWidth = 0;
};

class THeader : public TStyledControl {
  QV_CLASS(THeader, TStyledControl)
  explicit THeader(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {200, 20}; }
  int Count() const;
  THeaderItem* Items(int Index) const;  // EListError out of range
  // Shifts the items left by the given amount (a header over a scrolled grid).
  float OffsetX() const { return FOffsetX; }
  void SetOffsetX(float Value);
  // Whether a last, empty item fills the rest of the header.
  bool LastItemFill() const { return FLastItemFill; }
  void SetLastItemFill(bool Value);
  // An item's width changed by the user (the item and its new width).
  std::function<void(THeader* Sender, THeaderItem* Item, float NewWidth)> OnResizeItem;
  std::function<void(THeader* Sender, THeaderItem* Item)> OnItemClick;

 protected:
  friend class THeaderItem;
  void DoRealign() override;
  void Paint() override;
  std::vector<THeaderItem*> ItemList() const;

 private:
  float FOffsetX = 0;
  bool FLastItemFill = false;
  bool FArranging = false;
};

TUnit& Unit_Header();

}  // namespace fmx
