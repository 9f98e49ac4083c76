// The popup menu: menu items (TMenuItem children of the menu) shown in a popup form at a screen
// point; a click on an item (or Return) runs the item's click and closes the menu.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Forms.h"

namespace fmx {

class TPopupMenu;

class TMenuItem : public TTextControl {
  QV_CLASS(TMenuItem, TTextControl)
  explicit TMenuItem(TComponent* AOwner);
  bool IsChecked() const { return FIsChecked; }
  void SetIsChecked(bool Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  // The menu the item belongs to, or null.
  TPopupMenu* Menu() const;
  void Click() override;

 private:
  bool FIsChecked = false;
  bool FAutoCheck = false;
};

class TMenuView;

class TPopupMenu : public TFmxObject {
  QV_CLASS(TPopupMenu, TFmxObject)
  explicit TPopupMenu(TComponent* AOwner);
  void BeforeDestruction() override;
  int ItemsCount() const;
  TMenuItem* Items(int Index) const;  // EListError out of range
  // Shows the visible items at the screen point X, Y (OnPopup first).
  virtual void Popup(float X, float Y);
  void CloseMenu();
  bool IsOpen() const { return FForm != nullptr; }
  // The form the open menu shows in, and its item list (null while closed).
  TCustomForm* MenuForm() const { return FForm; }
  TMenuView* View() const { return FView; }
  // The component the menu was last opened for (set by the caller).
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
  TNotifyEvent OnPopup;

 private:
  TComponentRef<TCustomForm> FForm{this};
  TComponentRef<TMenuView> FView{this};  // owned by FForm
  TComponent* FPopupComponent = nullptr;
};

// The list of an open menu's items: highlights the item under the pointer or chosen with the keys.
class TMenuView : public TStyledControl {
  QV_CLASS(TMenuView, TStyledControl)
  explicit TMenuView(TComponent* AOwner);
  TPopupMenu* Menu = nullptr;
  std::vector<TMenuItem*> Items;
  int Highlighted = -1;
  static constexpr float ItemHeight = 22;
  int ItemAt(float Y) const;
  void Choose(int Index);

  void MouseMove(TShiftState Shift, float X, float Y) override;
  void MouseClick(TMouseButton Button, TShiftState Shift, float X, float Y) override;
  void KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) override;

 protected:
  void Paint() override;
};

TUnit& Unit_Menus();

}  // namespace fmx
