// The list box: items (TListBoxItem) stacked in a scroll box, one selected (ItemIndex), with
// keys to move the selection, optional check boxes, and Items as strings.
#pragma once

#include "platform/rtl/StringList.h"
#include "platform/rtl/Units.h"
#include "platform/ui/ScrollBox.h"

namespace fmx {

class TCustomListBox;

class TListBoxItem : public TTextControl {
  QV_CLASS(TListBoxItem, TTextControl)
  explicit TListBoxItem(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {100, 19}; }
  // The list box the item is in, or null.
  TCustomListBox* ListBox() const;
  // Position among the list box's items; -1 outside a list box.
  int Index() const;
  bool IsSelected() const { return FIsSelected; }
  void SetIsSelected(bool Value);
  bool IsChecked() const { return FIsChecked; }
  void SetIsChecked(bool Value);
  TFmxObject* Data() const { return FData; }
  using TFmxObject::SetData;
  void SetData(TFmxObject* Value) { FData = Value; }

 protected:
  void Paint() override;
  void ApplyStyle() override;

 private:
  bool FIsSelected = false;
  bool FIsChecked = false;
  TFmxObject* FData = nullptr;
};

class TCustomListBox : public TCustomScrollBox {
  QV_CLASS(TCustomListBox, TCustomScrollBox)
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;
  void BeforeDestruction() override;

  int Count() const;
  TListBoxItem* ListItems(int Index) const;  // EListError out of range
  TListBoxItem* ItemByIndex(int Index) const { return ListItems(Index); }
  // The item under a local point, or null.
  TListBoxItem* ItemByPoint(float X, float Y);
  // -1: nothing selected. Setting it selects the item, scrolls it into view and fires OnChange.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  TListBoxItem* Selected() const;
  // 0: every item keeps its own height.
  float ItemHeight() const { return FItemHeight; }
  void SetItemHeight(float Value);
  bool ShowCheckboxes() const { return FShowCheckboxes; }
  void SetShowCheckboxes(bool Value);
  // The items as strings: adding, inserting and deleting strings adds and frees items.
  TStrings* Items() const { return FItems.Get(); }
  // True when the items are written as child objects (and the strings are not written).
  bool ItemsStored() const;
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  void Clear();
  // Frame space around the items: Height less ClientHeight.
  float BorderHeight() { return Height() - ClientHeight(); }
  void ScrollToItem(TListBoxItem* Item);
  void BeginUpdate() override;
  void EndUpdate() override;
  TNotifyEvent OnChange;
  std::function<void(TCustomListBox* Sender, TListBoxItem* Item)> OnItemClick;
  std::function<void(TObject* Sender)> OnChangeCheck;

  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;
  bool CanObserve(int ID) const override;

 protected:
  friend class TListBoxItem;
  void ContentAddObject(TFmxObject* AObject) override;
  void ContentRemoveObject(TFmxObject* AObject) override;
  // Stacks the items top to bottom across the viewport's width.
  void ArrangeContent() override;
  virtual void DoChange();
  // The user changed the selection: OnChange, and the observers hear of it.
  void UserSelect(int Index);
  std::vector<TListBoxItem*> ItemList() const;

 private:
  TOwned<TStrings> FItems;
  int FItemIndex = -1;
  float FItemHeight = 0;
  bool FShowCheckboxes = false;
  TListBoxItem* FPressed = nullptr;
};

class TListBox : public TCustomListBox {
  QV_CLASS(TListBox, TCustomListBox)
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

TUnit& Unit_ListBox();

}  // namespace fmx
