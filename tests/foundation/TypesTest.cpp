// The shared settings types: change notification of the style overrides, assignment and
// defaults of the validation options and masks (and that a stored ValidationFeedback survives a
// save and a reload), the search-box field list, the comparers, and the defaults that decide
// what form files store.
#include <cmath>

#include "FoundationTest.h"
#include "foundation/qvTypes.h"
#include "platform/rtl/Filer.h"
#include "platform/ui/Layouts.h"

using namespace fmx;
using namespace foundationtest;
using namespace qv;

namespace {

// A component that owns override settings and records each notification with the value the
// settings held at that moment.
class TOverrideOwner : public TComponent, public virtual IqvOverrideStyleSettings {
 public:
  explicit TOverrideOwner(TComponent* AOwner) : TComponent(AOwner) {}
  // Called inside each notification to capture the sender's state at that moment. When it is
  // unset, an empty string is recorded, so a test that only counts calls can leave it empty.
  std::function<String(TObject*)> Snapshot;
  // Holds one entry per notification, in order. Tests clear it just before the step they check, so
  // its size counts only that step's notifications.
  std::vector<std::pair<TObject*, String>> Calls;
  // The snapshot is taken inside the callback, not after the setter returns. That is what shows a
  // setter stored its value before notifying.
  void UpdateControlFromOverrides(TObject* Sender) override {
    Calls.emplace_back(Sender, Snapshot ? Snapshot(Sender) : String());
  }
};

// Records free notifications of the components it watches.
class TWatcher : public TComponent {
 public:
  explicit TWatcher(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<TComponent*> Freed;

 protected:
  // The inherited handler runs first so TComponent keeps its own notification bookkeeping. Only
  // opRemove operations are recorded.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) Freed.push_back(AComponent);
  }
};

class Types : public FoundationTest {};

// Puts every value a notification could have changed into one slash-separated string. Colours are
// eight hex digits, the style set is its bit value, and the title or data extras are added only
// when the sender is of that class. After SetBackColor(claRed) on a fresh title setting the result
// is FFFF0000/00000000//0/0/icon 00000000. The empty family shows as two adjacent slashes.
String Describe(TObject* Sender) {
  auto* S = dynamic_cast<TqvOverrideStyleSettings*>(Sender);
  String R = IntToHex(S->BackColor(), 8) + u"/" + IntToHex(S->FontColor(), 8) + u"/" + S->FontFamily() + u"/" +
             FloatToStr(S->FontSize()) + u"/" + IntToStr(static_cast<int64_t>(S->FontStyle().ToBits()));
  if (auto* T = dynamic_cast<TqvOverrideTitleStyleSettings*>(Sender)) R += u"/icon " + IntToHex(T->IconColor(), 8);
  if (auto* D = dynamic_cast<TqvOverrideDataStyleSettings*>(Sender))
    R += u"/fixed " + IntToHex(D->FixedColor(), 8) + u"/sel " + IntToHex(D->SelectionColor(), 8);
  return R;
}

// Each step runs its setter twice on objects shared by all steps, so every expected snapshot also
// holds the values set by earlier steps on the same target. The first call must give exactly one
// notification that names the settings object as sender and already sees the new value. The second
// call passes an equal value and must add none.
TEST_F(Types, EachOverrideSetterNotifiesOnceAfterStoringAndNeverForTheSameValue) {
  auto* Owner = Create<TOverrideOwner>(nullptr);
  TFreeLater KeepOwner{Owner};
  Owner->Snapshot = Describe;
  auto* Title = Create<TqvOverrideTitleStyleSettings>(Owner);
  auto* Data = Create<TqvOverrideDataStyleSettings>(Owner);
  TFreeLater K1{Title}, K2{Data};

  struct TStep {
    const char* What;
    TqvOverrideStyleSettings* Target;
    std::function<void()> Set;
    const char16_t* Seen;  // what the notification saw
  } const Steps[] = {
      {"BackColor", Title, [&] { Title->SetBackColor(claRed); }, u"FFFF0000/00000000//0/0/icon 00000000"},
      {"FontColor", Title, [&] { Title->SetFontColor(claBlue); }, u"FFFF0000/FF0000FF//0/0/icon 00000000"},
      {"FontFamily", Title, [&] { Title->SetFontFamily(u"Serif"); }, u"FFFF0000/FF0000FF/Serif/0/0/icon 00000000"},
      {"FontSize", Title, [&] { Title->SetFontSize(-1); }, u"FFFF0000/FF0000FF/Serif/-1/0/icon 00000000"},
      {"FontStyle", Title, [&] { Title->SetFontStyle({fsBold}); }, u"FFFF0000/FF0000FF/Serif/-1/1/icon 00000000"},
      {"IconColor", Title, [&] { Title->SetIconColor(claGreen); }, u"FFFF0000/FF0000FF/Serif/-1/1/icon FF008000"},
      {"FixedColor", Data, [&] { Data->SetFixedColor(claGray); },
       u"00000000/00000000//0/0/fixed FF808080/sel 00000000"},
      {"SelectionColor", Data, [&] { Data->SetSelectionColor(claNavy); },
       u"00000000/00000000//0/0/fixed FF808080/sel FF000080"},
  };
  for (const auto& S : Steps) {
    Owner->Calls.clear();
    S.Set();
    // ASSERT rather than EXPECT, because the next lines index Calls[0].
    ASSERT_EQ(Owner->Calls.size(), 1u) << S.What;
    EXPECT_EQ(Owner->Calls[0].first, S.Target) << S.What;
    EXPECT_EQ(Owner->Calls[0].second, S.Seen) << S.What;
    S.Set();  // the same value again
    EXPECT_EQ(Owner->Calls.size(), 1u) << S.What << " set twice";
  }
  // a family differing only in case is a change
  Owner->Calls.clear();
  // The family comparison is case-sensitive: going from Serif to serif counts as a change and
  // notifies once.
  Title->SetFontFamily(u"serif");
  EXPECT_EQ(Owner->Calls.size(), 1u);
  // a size that is not a number is never stored
  Title->SetFontSize(std::nanf(""));
  // The NaN size is rejected. The stored size stays at the -1 from the FontSize step, and the
  // count stays at the one call from the family change.
  EXPECT_EQ(Title->FontSize(), -1);
  EXPECT_EQ(Owner->Calls.size(), 1u);

  auto* Arrow = Create<TqvOverrideIndicatorSettings>(Owner);
  TFreeLater K3{Arrow};
  // The indicator settings carry only an arrow colour, so Describe is replaced by a snapshot that
  // reads just that colour.
  Owner->Snapshot = [](TObject* Sender) {
    return IntToHex(static_cast<TqvOverrideIndicatorSettings*>(Sender)->ArrowColor(), 8);
  };
  Owner->Calls.clear();
  Arrow->SetArrowColor(claWhite);
  Arrow->SetArrowColor(claWhite);
  // Two identical calls still give a single notification.
  ASSERT_EQ(Owner->Calls.size(), 1u);
  EXPECT_EQ(Owner->Calls[0].first, Arrow);
  EXPECT_EQ(Owner->Calls[0].second, u"FFFFFFFF");
}

// Settings with no owner never notify. Settings whose owner lacks IqvOverrideStyleSettings raise
// EIntfCastError from the interface cast. The getters afterwards show the value was stored before
// the raise.
TEST_F(Types, OverridesWithoutOwnerStayQuietAndAnOwnerWithoutTheInterfaceRaisesAfterStoring) {
  auto* Free = Create<TqvOverrideStyleSettings>(nullptr);
  TFreeLater K1{Free};
  Free->SetBackColor(claRed);
  EXPECT_EQ(Free->BackColor(), claRed);

  auto* Plain = Create<TComponent>(nullptr);
  TFreeLater K2{Plain};
  auto* Bound = Create<TqvOverrideStyleSettings>(Plain);
  TFreeLater K3{Bound};
  EXPECT_THROW(Bound->SetFontSize(12), EIntfCastError);
  EXPECT_EQ(Bound->FontSize(), 12);  // the value stays changed
  auto* Arrow = Create<TqvOverrideIndicatorSettings>(Plain);
  TFreeLater K4{Arrow};
  EXPECT_THROW(Arrow->SetArrowColor(claRed), EIntfCastError);
  EXPECT_EQ(Arrow->ArrowColor(), claRed);
}

// Assign copies back colour, font colour, family, size and style. The title-only IconColor keeps
// the destination's yellow, and RelatedComponent stays the destination's owner. No notification
// fires, although the destination's owner listens.
TEST_F(Types, AssigningOverridesCopiesTheFiveBaseValuesOnlyAndTellsNobody) {
  auto* Owner = Create<TOverrideOwner>(nullptr);
  TFreeLater K0{Owner};
  auto* Src = Create<TqvOverrideTitleStyleSettings>(nullptr);
  auto* Dst = Create<TqvOverrideTitleStyleSettings>(Owner);
  TFreeLater K1{Src}, K2{Dst};
  Src->SetBackColor(claRed);
  Src->SetFontColor(claBlue);
  Src->SetFontFamily(u"Mono");
  Src->SetFontSize(9);
  Src->SetFontStyle({fsItalic, fsUnderline});
  Src->SetIconColor(claGreen);
  Dst->SetIconColor(claYellow);
  // Drops the notifications caused by setting up Dst, so any entry left would come from Assign.
  Owner->Calls.clear();

  Dst->Assign(Src);
  EXPECT_EQ(Dst->BackColor(), claRed);
  EXPECT_EQ(Dst->FontColor(), claBlue);
  EXPECT_EQ(Dst->FontFamily(), u"Mono");
  EXPECT_EQ(Dst->FontSize(), 9);
  EXPECT_EQ(Dst->FontStyle(), (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(Dst->IconColor(), claYellow);  // not copied
  EXPECT_EQ(Dst->RelatedComponent, Owner);
  EXPECT_TRUE(Owner->Calls.empty());

  // to an object of another class: silently nothing
  auto* Mask = Create<TqvRegexMask>(nullptr);
  TFreeLater K3{Mask};
  // A regex mask given override settings neither raises nor changes: it stays default.
  EXPECT_NO_THROW(Mask->Assign(Src));
  EXPECT_TRUE(Mask->IsDefault());
}

// A fresh object writes no properties, so every creation value equals the declared default.
// Changed values are written, and they read back into a second object.
TEST_F(Types, FreshOverridesStoreNothingAndAFamilyIsStoredOnceSet) {
  auto* S = Create<TqvOverrideDataStyleSettings>(nullptr);
  TFreeLater K{S};
  EXPECT_EQ(WritePropertiesToText(S), u"");
  S->SetFontFamily(u"Serif");
  S->SetSelectionColor(claRed);
  auto* Copy = Create<TqvOverrideDataStyleSettings>(nullptr);
  TFreeLater K2{Copy};
  ReadPropertiesFromText(WritePropertiesToText(S), Copy);
  EXPECT_EQ(Copy->FontFamily(), u"Serif");
  EXPECT_EQ(Copy->SelectionColor(), claRed);
  EXPECT_TRUE(S->StoreFontFamily());
}

TEST_F(Types, EveryStoredValidationFeedbackSurvivesASaveAndAReload) {
  auto* Fresh = Create<TqvValidationOptions>(nullptr);
  TFreeLater K{Fresh};
  EXPECT_EQ(Fresh->ValidationFeedback(), qvTypes::qvvfColorsAndEffects);
  EXPECT_FALSE(Fresh->AllowInvalidExit());
  EXPECT_TRUE(Fresh->AsYouType());
  EXPECT_EQ(WritePropertiesToText(Fresh), u"");  // the creation values are the declared defaults

  // Casts each integer from 0 through the last enumerator. When V equals the default feedback it
  // is not written, and the loaded object's creation value still matches. AsYouType is set false
  // every time, so something non-default is always written and read back.
  for (int V = 0; V <= static_cast<int>(qvTypes::qvvfColorsAndEffectsAsYouType); ++V) {
    auto* Saved = Create<TqvValidationOptions>(nullptr);
    auto* Loaded = Create<TqvValidationOptions>(nullptr);
    TFreeLater K1{Saved}, K2{Loaded};
    Saved->SetValidationFeedback(static_cast<qvTypes::TqvValidationFeedback>(V));
    Saved->SetAsYouType(false);
    ReadPropertiesFromText(WritePropertiesToText(Saved), Loaded);
    EXPECT_EQ(Loaded->ValidationFeedback(), Saved->ValidationFeedback()) << V;
    EXPECT_FALSE(Loaded->AsYouType());
  }
}

// Assign within one class copies all three option values. Across classes, or from null, it raises
// EConvertError.
TEST_F(Types, OptionsAndMasksAssignFromTheirOwnClassAndRefuseOthers) {
  auto* Owner = Create<TComponent>(nullptr);
  TFreeLater K0{Owner};
  auto* A = Create<TqvValidationOptions>(Owner);
  auto* B = Create<TqvValidationOptions>(nullptr);
  TFreeLater K1{A}, K2{B};
  A->SetAllowInvalidExit(true);
  A->SetAsYouType(false);
  A->SetValidationFeedback(qvTypes::qvvfEffects);
  B->Assign(A);
  EXPECT_TRUE(B->AllowInvalidExit());
  EXPECT_FALSE(B->AsYouType());
  EXPECT_EQ(B->ValidationFeedback(), qvTypes::qvvfEffects);

  auto* Regex = Create<TqvRegexMask>(Owner);
  auto* Picture = Create<TqvPicture>(Owner);
  TFreeLater K3{Regex}, K4{Picture};
  // try/catch is used instead of EXPECT_THROW so the message, which names both classes, can be
  // checked. ADD_FAILURE reports the case where nothing was thrown.
  try {
    B->Assign(Regex);
    ADD_FAILURE() << "assigning a mask to validation options must fail";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), u"Cannot assign a TqvRegexMask to a TqvValidationOptions");
  }
  // The refused Assign left the values copied earlier in place.
  EXPECT_EQ(B->ValidationFeedback(), qvTypes::qvvfEffects);
  EXPECT_THROW(Regex->Assign(Picture), EConvertError);
  EXPECT_THROW(Picture->Assign(Regex), EConvertError);
  EXPECT_THROW(Picture->Assign(nullptr), EConvertError);
}

TEST_F(Types, MasksAreDefaultUntilAnythingIsSetAndCopyAllButTheOwner) {
  auto* Owner = Create<TComponent>(nullptr);
  TFreeLater K0{Owner};
  auto* Regex = Create<TqvRegexMask>(Owner);
  auto* Picture = Create<TqvPicture>(Owner);
  TFreeLater K1{Regex}, K2{Picture};
  EXPECT_TRUE(Regex->IsDefault());
  EXPECT_TRUE(Picture->IsDefault());
  EXPECT_EQ(Regex->RelatedComponent, Owner);

  const std::function<void()> RegexChanges[] = {[&] { Regex->SetMask(u"^[0-9]+$"); },
                                                [&] { Regex->SetCaseSensitive(false); },
                                                [&] { Regex->SetErrorMessage(u"Digits only"); }};
  // Each change starts from a mask reset by assigning a fresh default one. IsDefault therefore
  // reacts to that single property, not to changes left by earlier iterations.
  for (const auto& Change : RegexChanges) {
    auto* Fresh = Create<TqvRegexMask>(nullptr);
    TFreeLater K{Fresh};
    Regex->Assign(Fresh);
    Change();
    EXPECT_FALSE(Regex->IsDefault());
  }
  const std::function<void()> PictureChanges[] = {[&] { Picture->SetPictureMask(u"###"); },
                                                  [&] { Picture->SetAutoFill(false); },
                                                  [&] { Picture->SetErrorMessage(u"Three digits"); }};
  for (const auto& Change : PictureChanges) {
    auto* Fresh = Create<TqvPicture>(nullptr);
    TFreeLater K{Fresh};
    Picture->Assign(Fresh);
    Change();
    EXPECT_FALSE(Picture->IsDefault());
  }

  auto* RegexCopy = Create<TqvRegexMask>(nullptr);
  auto* PictureCopy = Create<TqvPicture>(nullptr);
  TFreeLater K3{RegexCopy}, K4{PictureCopy};
  // Only the error messages from the last iteration of each loop remain. That is why the copies
  // show them, while mask and case flag must be set again.
  Regex->SetMask(u"^a$");
  Regex->SetCaseSensitive(false);
  RegexCopy->Assign(Regex);
  EXPECT_EQ(RegexCopy->Mask(), u"^a$");
  EXPECT_FALSE(RegexCopy->CaseSensitive());
  EXPECT_EQ(RegexCopy->ErrorMessage(), u"Digits only");
  // RelatedComponent is not copied: the unowned copy keeps null while its source's is Owner.
  EXPECT_EQ(RegexCopy->RelatedComponent, nullptr);
  Picture->SetPictureMask(u"###");
  Picture->SetAutoFill(false);
  PictureCopy->Assign(Picture);
  EXPECT_EQ(PictureCopy->GetPictureMask(), u"###");
  EXPECT_FALSE(PictureCopy->GetAutoFill());
  EXPECT_EQ(PictureCopy->ErrorMessage(), u"Three digits");
  EXPECT_EQ(PictureCopy->RelatedComponent, nullptr);
}

TEST_F(Types, FindColumnComparesNamesIgnoringAsciiCaseOnly) {
  TqvSearchBoxFields Fields;
  EXPECT_EQ(Fields.FindColumn(u"Name"), nullptr);
  // Fields are created unowned, and the list takes over freeing them, as checked at the end.
  auto Add = [&](const char16_t* Name) {
    auto* F = Create<TqvSearchBoxField>(nullptr);
    F->SetFieldName(Name);
    Fields.Add(F);
    return F;
  };
  TqvSearchBoxField* Name1 = Add(u"NAME");
  Add(u"Name");
  TqvSearchBoxField* Apple = Add(u"\u00C4pfel");
  EXPECT_EQ(Fields.FindColumn(u"name"), Name1);  // the first of two
  // The uppercase umlaut matches itself exactly, and the remaining letters differ only in ASCII
  // case.
  EXPECT_EQ(Fields.FindColumn(u"\u00C4PFEL"), Apple);
  EXPECT_EQ(Fields.FindColumn(u"\u00E4pfel"), nullptr);  // letters beyond a..z keep their case
  EXPECT_EQ(Fields.FindColumn(u"City"), nullptr);

  // A new field is enabled and matches from the start of the text.
  EXPECT_TRUE(Name1->Enabled());
  EXPECT_EQ(Name1->FilterMatchType(), sbfmtMatchStart);

  // the list frees what it removes
  auto* Watch = Create<TWatcher>(nullptr);
  TFreeLater K{Watch};
  // FreeNotification makes each field send opRemove to Watch when it is destroyed. Freed then
  // lists what the list frees.
  for (TqvSearchBoxField* F : Fields) F->FreeNotification(Watch);
  Fields.Delete(0);
  EXPECT_EQ(Watch->Freed, std::vector<TComponent*>{Name1});
  // Clear frees the two remaining fields, giving three in all.
  Fields.Clear();
  EXPECT_EQ(Watch->Freed.size(), 3u);
}

// A fresh field writes nothing, and every changed setting survives a save and a reload. Collection
// items default to sbfmtMatchStart as well, and a collection built without a search box has
// SearchBox null.
TEST_F(Types, SearchFieldsPublishTheirSettingsWithDefaults) {
  auto* F = Create<TqvSearchBoxField>(nullptr);
  TFreeLater K{F};
  EXPECT_EQ(WritePropertiesToText(F), u"");
  F->SetFieldName(u"City");
  F->SetTagString(u"town");
  F->SetEnabled(false);
  F->SetFilterMatchType(sbfmtMatchAnywhere);
  auto* Copy = Create<TqvSearchBoxField>(nullptr);
  TFreeLater K2{Copy};
  ReadPropertiesFromText(WritePropertiesToText(F), Copy);
  EXPECT_EQ(Copy->FieldName(), u"City");
  EXPECT_EQ(Copy->TagString(), u"town");
  EXPECT_FALSE(Copy->Enabled());
  EXPECT_EQ(Copy->FilterMatchType(), sbfmtMatchAnywhere);

  auto* Streamed = Create<TqvSearchBoxCollection>();
  TFreeLater K3{Streamed};
  auto* Item = static_cast<TqvSearchBoxCollectionItem*>(Streamed->Add());
  EXPECT_EQ(Item->FilterMatchType(), sbfmtMatchStart);
  EXPECT_EQ(Streamed->SearchBox, nullptr);
}

// Worked orders for A(10,20), B(5,20) and C(30,10). By tab order: A, C, B. By Y then X: C at y 10,
// then B before A at y 20. By X then Y: B, A, C. Plain objects sort after every styled control.
TEST_F(Types, ComparersPutStyledControlsFirstInTheirOrder) {
  auto* Panel = Create<TLayout>(nullptr);
  TFreeLater K{Panel};
  auto AddStyled = [&](float X, float Y) {
    auto* C = Create<TStyledControl>(nullptr);
    C->SetParent(Panel);
    C->Position()->SetPoint({X, Y});
    return static_cast<TFmxObject*>(C);
  };
  TFmxObject* A = AddStyled(10, 20);
  TFmxObject* B = AddStyled(5, 20);
  TFmxObject* C = AddStyled(30, 10);
  static_cast<TControl*>(A)->SetTabOrder(0);
  static_cast<TControl*>(C)->SetTabOrder(1);  // tab order: A, C, B
  // Plain TFmxObjects are not controls, so they have no tab order or position.
  auto* Plain1 = Create<TFmxObject>(nullptr);
  auto* Plain2 = Create<TFmxObject>(nullptr);
  Plain1->SetParent(Panel);
  Plain2->SetParent(Panel);

  struct TCase {
    const char* Name;
    IPtr<IComparer<TFmxObject*>> Comparer;
    std::vector<TFmxObject*> Styled;
  } const Cases[] = {
      {"tab", IPtr<IComparer<TFmxObject*>>(Create<TqvTabComparer>()), {A, C, B}},
      {"yx", IPtr<IComparer<TFmxObject*>>(Create<TqvTabComparerYX>()), {C, B, A}},
      {"xy", IPtr<IComparer<TFmxObject*>>(Create<TqvTabComparerXY>()), {B, A, C}},
  };
  for (const auto& Case : Cases) {
    TList<TFmxObject*> L;
    // The list starts mixed, so the sort must move the styled controls ahead of the plain ones.
    L.AddRange({Plain1, B, Plain2, C, A});
    L.Sort(Case.Comparer);
    std::vector<TFmxObject*> Got = L.ToArray();
    // Only the first three entries are checked. The two plain objects compare equal, so their
    // order after the sort is not fixed.
    EXPECT_EQ(std::vector<TFmxObject*>(Got.begin(), Got.begin() + 3), Case.Styled) << Case.Name;
    EXPECT_EQ(Case.Comparer->Compare(Plain1, Plain2), 0) << Case.Name;
    // A plain object against a styled control gives 1, and the reverse gives -1.
    EXPECT_EQ(Case.Comparer->Compare(Plain1, A), 1) << Case.Name;
    EXPECT_EQ(Case.Comparer->Compare(A, Plain1), -1) << Case.Name;
    EXPECT_EQ(Case.Comparer->Compare(A, A), 0) << Case.Name;
  }
}

TEST_F(Types, TouchTrackingDefaultsAndFormPositionsAlwaysStored) {
  auto* T = Create<TqvGridTouchTrackingAttributes>();
  TFreeLater K{T};
  EXPECT_EQ(T->PhysicsProcessingInterval(), 25);
  EXPECT_EQ(T->TransitionTimerInterval(), 16);
  EXPECT_EQ(T->ScrollThresholdBeforeDrag(), 15);
  // The three creation values are the declared defaults, so nothing is written until one changes.
  EXPECT_EQ(WritePropertiesToText(T), u"");
  T->SetScrollThresholdBeforeDrag(30);
  EXPECT_NE(WritePropertiesToText(T).find(u"ScrollThresholdBeforeDrag = 30"), String::npos);

  auto* P = Create<TqvFormPosition>();
  TFreeLater K2{P};
  // All four bounds are written even at zero, their creation value.
  const String Text = WritePropertiesToText(P);
  for (const char16_t* Name : {u"Left = 0", u"Top = 0", u"Width = 0", u"Height = 0"})
    EXPECT_NE(Text.find(Name), String::npos) << U8(Name);
}

TEST_F(Types, ValidationExceptionCarriesItsControlAndHandler) {
  auto* Control = Create<TStyledControl>(nullptr);
  TFreeLater K{Control};
  int Calls = 0;
  try {
    // Only PromptCancelChanges is given as true, and CancelAndExit reads false. The handler counts
    // its calls through the captured Calls.
    throw EqvValidationException(true, u"Value required", Control, [&](TObject*, const Exception&) { ++Calls; });
  } catch (const Exception& E) {
    EXPECT_TRUE(E.InheritsFrom("EqvValidationException"));
    EXPECT_EQ(E.Message(), u"Value required");
    const auto& V = dynamic_cast<const EqvValidationException&>(E);
    EXPECT_TRUE(V.PromptCancelChanges);
    EXPECT_FALSE(V.CancelAndExit);
    EXPECT_EQ(V.control, Control);
    ASSERT_TRUE(V.origHandle);
    // Calling the stored handler directly shows it is the one passed in. The count is checked
    // after the catch block.
    V.origHandle(nullptr, E);
  }
  EXPECT_EQ(Calls, 1);
}

}  // namespace
