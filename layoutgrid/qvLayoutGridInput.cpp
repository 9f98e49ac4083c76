// Keyboard and mouse of the layout grid. The navigation of records by keys and presses builds
// on the scroll box's handlers; until it is in place the grid takes the box's behaviour.
#include "layoutgrid/qvLayoutGrid.h"

namespace qv {

using namespace fmx;

void TqvLayoutGrid::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TqvScrollBox::MouseDown(Button, Shift, X, Y);
}

void TqvLayoutGrid::MouseMove(TShiftState Shift, float X, float Y) { TqvScrollBox::MouseMove(Shift, X, Y); }

void TqvLayoutGrid::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
  TqvScrollBox::MouseUp(Button, Shift, X, Y);
}

void TqvLayoutGrid::KeyDown(Word& Key, Char& KeyChar, TShiftState Shift) { TqvScrollBox::KeyDown(Key, KeyChar, Shift); }

void TqvLayoutGrid::DialogKey(Word& Key, TShiftState Shift) { TqvScrollBox::DialogKey(Key, Shift); }

void TqvLayoutGrid::DoExit() { TqvScrollBox::DoExit(); }

void TqvLayoutGrid::MouseDownForData(TMouseButton Button, TShiftState Shift, float X, float Y) {
  ConvertGridToContentPoint(X, Y);
  int32_t N = 0;
  if (GetRelativeRecNoFromPoint(TPointF(X, Y), N)) {
    SetPanelIndex(N);
    SendMouseToControl(Button, Shift, X, Y);
  }
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TqvLayoutGrid::SetPanelIndex(int32_t Index) {
  if (!IsDataActive()) return;
  if (!LoadAllRecords()) {
    MoveBy(Index - fRelativeActiveRow);
    return;
  }
  TDataSet* D = FDataLink->DataSet();
  OldRecNo = D ? D->RecNo() : OneBasedRecNo();
  MoveBy(TopRecNo + Index + 1 - OldRecNo);
  UpdateActive();
  SetRelativeActiveRow(Index);
}

void TqvLayoutGrid::SelectItemWithMouse(TObject* Sender) {
  if (!ItemSelectTimer || !ItemSelectTimer->Enabled()) return;
  ItemSelectTimer->SetEnabled(false);
  SetPanelIndex(MouseDownRecNo);
  TqvScrollBox::MouseDown(TMouseButton::mbLeft, MouseDownShiftState, MouseDownPt.X, MouseDownPt.Y);
  SendMouseToControl(TMouseButton::mbLeft, MouseDownShiftState, MouseDownPt.X, MouseDownPt.Y);
}

void TqvLayoutGrid::SendMouseToControl(TMouseButton Button, TShiftState Shift, float X, float Y) {}

void TqvLayoutGrid::Tab(bool GoForward) {}

}  // namespace qv
