/*
 * Registers the test controls with the class registry and the binding system, and holds the test
 * edit's typing and the list editor's selection by text or by value.
 */
#include "BindTestControls.h"

#include "platform/rtl/ClassReg.h"

namespace bindtest {

QV_REGISTER_CLASS(TTestEdit, [](auto& C) { C.Prop(u"Text", &TTestEdit::GetText, &TTestEdit::SetText); })
QV_REGISTER_CLASS(TTestTrack, [](auto& C) { C.Prop(u"Value", &TTestTrack::GetValue, &TTestTrack::SetValue); })
QV_REGISTER_CLASS(TTestLabel, [](auto& C) { C.Prop(u"Caption", &TTestLabel::Caption); })
QV_REGISTER_CLASS(TTestList, [](auto& C) { C.Prop(u"ItemIndex", &TTestList::ItemIndex); })
QV_REGISTER_CLASS_NOPROPS(TTestListEditorFactory)

bool TTestEdit::TypeText(const String& V) {
  // A refused edit (a read-only field or link, or a closed source) makes the link reset the
  // control to its shown value, so the typed text is dropped.
  if (!TLinkObservers::EditLinkEdit(Observers())) {
    TLinkObservers::EditLinkReset(Observers());
    return false;
  }
  Text = V;
  // Modified comes before TrackUpdate. A tracking link can then write the new text at once, while
  // other links wait for Leave.
  TLinkObservers::EditLinkModified(Observers());
  TLinkObservers::EditLinkTrackUpdate(Observers());
  return true;
}

// Clearing first leaves ItemIndex at -1 when no item matches. With duplicate texts the last match
// wins.
void TTestListEditor::SetSelectedText(const String& Value) {
  FList->ItemIndex = -1;
  for (std::size_t I = 0; I < FList->Texts.size(); ++I)
    if (FList->Texts[I] == Value) FList->ItemIndex = static_cast<int>(I);
}

// Values are compared through ToString, so values of different types with the same text match.
void TTestListEditor::SetSelectedValue(const TValue& Value) {
  FList->ItemIndex = -1;
  for (std::size_t I = 0; I < FList->Values.size(); ++I)
    if (FList->Values[I].ToString() == Value.ToString()) FList->ItemIndex = static_cast<int>(I);
}

void RegisterTestControls() {
  RegisterObservableMember({TTestEdit::StaticClass()}, u"Text", u"FMX");
  RegisterObservableMember({TTestTrack::StaticClass()}, u"Value", u"FMX");
  // The check keeps each test's SetUp from registering the factory again.
  if (!IsBindEditorFactoryRegistered(TTestListEditorFactory::StaticClass()))
    RegisterBindEditorFactory({TTestListEditorFactory::StaticClass()});
}

}  // namespace bindtest
