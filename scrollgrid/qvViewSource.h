// A view's one connection to the data it shows. The data grid, the layout grid and the record view
// panel each hold one: it keeps the bind source, owns the data link (the view's record window over
// a data set) and the grid controller (which follows an object bind source), and hands the view
// each data event once, whichever of the two heard it. Record number, count, the active and
// editing states, moves, edits, the record window, the field list and a field's value at a slot
// are answered the same way for a data set and for an object bind source, so that a view asks no
// "which kind of source?" per operation.
#pragma once

#include "platform/bind/BindDBScope.h"
#include "platform/bind/BindObjectScope.h"
#include "platform/data/ActiveRecordGuard.h"
#include "platform/rtl/ComponentRef.h"

#include <vector>

namespace qv {

class TqvDataGridController;
class TqvViewSource;

// A field of a data set or a member of an object bind source, as a view lists it.
struct TqvSourceField {
  fmx::String Name;
  fmx::String DisplayLabel;  // a member's is its name
  // In characters. A member of a known kind has the width and the alignment a data set's field of
  // that kind has by default; a text or unknown member is 20 wide and left-aligned.
  int32_t DisplayWidth = 20;
  fmx::TAlignment Alignment = fmx::taLeftJustify;
  bool Visible = true;  // a member is always visible
  bool Memo = false;    // a memo field or member
  fmx::TScopeMemberType Kind = fmx::TScopeMemberType::mtUnknown;
};

// What a view hears from its connection. Every change reaches the view once: over a data set
// through the data link, over an object bind source through the controller.
class IqvViewSourceClient {
 public:
  virtual ~IqvViewSourceClient() = default;
  // The source's data became active or inactive (reported only when the state changed).
  virtual void SourceActiveChanged(bool Active) = 0;
  // The records changed as a whole (opened, refreshed, posted, moved to First or Last...).
  virtual void SourceDataChanged() = 0;
  // The current record moved; Distance is how far a data set's record window scrolled (an object
  // bind source reports 0).
  virtual void SourceScrolled(int Distance) = 0;
  // The editing state changed.
  virtual void SourceEditingChanged() = 0;
  // A value of the current record changed (Field nil: the whole record); a data set only.
  virtual void SourceRecordChanged(fmx::TField* Field) {}
  // The data set's fields changed (added, removed, resized); a data set only.
  virtual void SourceLayoutChanged() { SourceDataChanged(); }
};

// The data link a connection owns: the view's window over the data set, whose events go to the
// connection.
class TqvViewSourceLink : public fmx::TDataLink {
  QV_CLASS(TqvViewSourceLink, fmx::TDataLink)
  explicit TqvViewSourceLink(TqvViewSource* AOwner = nullptr) : FOwner(AOwner) { SetVisualControl(true); }

 protected:
  void ActiveChanged() override;
  void DataSetChanged() override;
  void DataSetScrolled(int Distance) override;
  void LayoutChanged() override;
  void RecordChanged(fmx::TField* Field) override;
  void EditingChanged() override;

 private:
  friend class TqvViewSource;
  TqvViewSource* FOwner;
};

class TqvViewSource {
 public:
  // View: the component that holds the connection (it holds the source reference); Client hears
  // the events.
  TqvViewSource(fmx::TComponent* View, IqvViewSourceClient* Client);
  ~TqvViewSource();
  TqvViewSource(const TqvViewSource&) = delete;
  TqvViewSource& operator=(const TqvViewSource&) = delete;

  // The bind source shown (nil: none). A bind source over a data set gives the data link its data
  // source; any other leaves the link without one. A change of the active state reports
  // SourceActiveChanged.
  void SetSource(fmx::TBaseLinkingBindSource* Value);
  fmx::TBaseLinkingBindSource* Source() const { return FSource; }
  // The object bind source shown, or nil (none, or a data set).
  fmx::TBaseObjectBindSource* ObjectSource() const;
  bool IsObjectSource() const { return ObjectSource() != nullptr; }
  fmx::TDataLink* DataLink() const { return FLink; }
  // The data link's data set (nil without one).
  fmx::TDataSet* DataSet() const;
  TqvDataGridController* Controller() const { return FController; }
  fmx::IPtr<fmx::IScopeNavigator> Navigator() const;
  fmx::IPtr<fmx::IScopeEditor> Editor() const;

  // The source's data is active: the object bind source is, or the data link is.
  bool Active() const;
  // The source is editing a record (insert or edit).
  bool Editing() const;
  // The current record, 1-based; 0 while the data is inactive.
  int RecNo() const;
  // Records (items) in the source; 0 while the data is inactive.
  int RecordCount() const;
  bool Bof() const;
  bool Eof() const;  // also True while the data is inactive

  // Moves; each does nothing while the data is inactive.
  void First();
  void Last();
  void Next();
  void Prior();
  // Moves by Distance records (stopping at the first or last); answers how far it moved.
  int MoveBy(int Distance);
  // Makes the record at the 1-based Value current (ignored outside 1..RecordCount). The window is
  // placed around it as a data set places its own: the record in the middle slot, the window kept
  // full at either end.
  void SetRecNo(int Value);
  // Edits through the source's editor interface; nothing when it has none.
  void Insert();
  void Delete();
  void Cancel();
  // A new record that nothing was typed into yet / a record edited and changed.
  bool InsertingUnmodified() const;
  bool EditingModified() const;

  // The record window, the records a view shows: over a data set the data link's window (the
  // data set keeps it), over an object bind source a window of the same size kept here, moved as a
  // data set moves its window: by a step as little as keeps the current item in it, around the
  // item on a jump (SetRecNo).
  // Records the window holds (at most its size; 0 while the data is inactive).
  int WindowCount() const;
  int WindowSize() const;
  void SetWindowSize(int Value);
  // The slot of the current record in the window; -1 while the data is inactive, 0 while it holds
  // no record.
  int ActiveSlot() const;
  // The record (0-based) in slot 0; 0 while the data is inactive.
  int WindowTop() const;
  // Scrolls the window so that it starts at record Top (0-based, kept where a full window fits):
  // what a dropped scroll thumb asks for. The current record stays where the new window still
  // holds it; otherwise it follows to the window's record nearest to it (the first one when the
  // window went past it, the last one when the window went back before it), since the current
  // record always lies in the window. The view hears the change once.
  void ScrollWindowTo(int Top);
  // The value of a field at a slot of the window (fvTyped, fvDisplay...), through the one
  // conversion; empty for an unknown field or a slot outside the window.
  fmx::TValue SlotValue(const fmx::String& FieldName, int Slot, fmx::TFieldValueForm Form) const;
  // The text a cell shows for a field at a slot: empty for NULL; with a display format a number
  // (and a data set's date and time) formatted by it; otherwise the field's display text or the
  // member's text.
  fmx::String SlotDisplayText(const fmx::String& FieldName, int Slot, const fmx::String& DisplayFormat) const;
  // Runs Action with the data set's current record moved to Slot (the data link's active record),
  // put back however Action ends; an object bind source has nothing to move.
  template <class F>
  void AtSlot(int Slot, F&& Action) const;

  // The fields of a data set (every one, in order) or the members of an object bind source; empty
  // without a source. Field answers one by name (False when the data set lacks it; an object bind
  // source's member is described by its name alone).
  std::vector<TqvSourceField> Fields() const;
  bool Field(const fmx::String& Name, TqvSourceField& Result) const;

  // The current record's value of field FieldName for a control, shaped by the conversion the
  // binding uses (fmx::FieldValue); an object bind source gives its member's value. The empty
  // value without data; the text "Field <name> Not Found" for a name the data set lacks.
  fmx::TValue FieldValue(const fmx::String& FieldName, fmx::TFieldValueForm Form) const;

  // The view is going: no event reaches it any more.
  void Detach() { FClient = nullptr; }

 private:
  friend class TqvViewSourceLink;
  void LinkActiveChanged();
  void ControllerActiveChanged(fmx::TObject* Sender);
  void ReportActive();
  bool FromLink() const { return !IsObjectSource(); }
  IqvViewSourceClient* FClient;
  fmx::TComponentRef<fmx::TBaseLinkingBindSource> FSource;
  // The source as an object bind source (nil over a data set), asked per paint and step: found
  // once per source. Read only while FSource still holds it.
  fmx::TBaseObjectBindSource* FObjectSource = nullptr;
  fmx::TOwned<TqvViewSourceLink> FLink;
  fmx::TOwned<TqvDataGridController> FController;
  bool FReportedActive = false;
  // The window over an object bind source as last fitted: its first item and the current item
  // then. FittedTop keeps the current item inside the window; FitTop moves a window as little as
  // keeps Index in it.
  int FObjectTop = 0;
  int FObjectIndex = 0;
  // Where the next fit puts an object window's first item instead (-1: as little a move as
  // possible), set around a jump or a scroll of the window.
  int FPlacedTop = -1;
  // ScrollWindowTo over a data set.
  void ScrollDataSetWindowTo(int Top);
  int FitTop(int Top, int Index) const;
  int FittedTop() const;
  void FitWindow(int* Distance = nullptr);
};

template <class F>
void TqvViewSource::AtSlot(int Slot, F&& Action) const {
  if (IsObjectSource() || !FLink || !FLink->Active()) {
    Action();
    return;
  }
  fmx::TActiveRecordGuard AtRecord(FLink.Get(), Slot);
  Action();
}

}  // namespace qv
