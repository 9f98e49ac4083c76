// The display values: one table drives SetData, SetBindValue and GetBindValue of the check box
// and the switch over the four kinds of display values and the values a field can hand them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CheckboxTest.h"

namespace checkboxtest {

namespace {

// One kind of display values: the text that stands for checked, the text for unchecked, and a name
// used only in failure messages.
struct TDisplay {
  const char16_t* Checked;
  const char16_t* Unchecked;
  const char* Name;
};
// The order here is the column order of the letter strings in Inputs and of the rows of Expected
// in GetBindValueGivesTheDisplayValueOfTheState, so a new kind must be added in the same place in
// all three.
const TDisplay Displays[] = {{u"Y", u"N", "Y/N"}, {u"Y", u"", "only Y"}, {u"", u"N", "only N"}, {u"", u"", "none"}};

// One input in its two shapes: the TValue the Data property gets and the Variant a binding
// hands BindValue. Expected results per display kind, in the order of Displays: 'T' checked,
// 'F' unchecked, 'K' the state is kept (BindValue only).
struct TInput {
  const char* Name;
  // Built by a function so that each loop pass gets a new value.
  std::function<TValue()> Data;
  std::function<Variant()> Bound;
  // Four letters, one per entry of Displays: for example "Y" has "TTTF", so it checks under Y/N,
  // only Y and only N, and unchecks under none.
  const char* SetData;
  const char* SetBindValue;
};

// The two columns can differ for the same input: "y" gives "TTTF" through SetData but "FFTK"
// through SetBindValue, so under only N it checks and under none the state is kept.
const TInput Inputs[] = {
    {"y", [] { return TValue(u"y"); }, [] { return Variant(u"y"); }, "TTTF", "FFTK"},
    {"Y", [] { return TValue(u"Y"); }, [] { return Variant(u"Y"); }, "TTTF", "TTTK"},
    {"n", [] { return TValue(u"n"); }, [] { return Variant(u"n"); }, "FFFF", "FFTK"},
    {"N", [] { return TValue(u"N"); }, [] { return Variant(u"N"); }, "FFFF", "FFFK"},
    {"Null", [] { return TValue(Variant::Null()); }, [] { return Variant::Null(); }, "FFTF", "FFTT"},
    {"Empty", [] { return TValue(); }, [] { return Variant(); }, "FFTF", "FFTT"},
    {"False", [] { return TValue(u"False"); }, [] { return Variant(u"False"); }, "FFTF", "FFTF"},
    {"True", [] { return TValue(u"True"); }, [] { return Variant(u"True"); }, "FFTT", "FFTT"},
    {"true", [] { return TValue(u"true"); }, [] { return Variant(u"true"); }, "FFTT", "FFTK"},
    {"empty text", [] { return TValue(u""); }, [] { return Variant(u""); }, "FFTF", "FFTF"},
    {"other text", [] { return TValue(u"maybe"); }, [] { return Variant(u"maybe"); }, "FFTF", "FFTK"},
    {"integer 1", [] { return TValue(int32_t(1)); }, [] { return Variant(int32_t(1)); }, "FFTF", "FFTK"},
    {"integer 0", [] { return TValue(int32_t(0)); }, [] { return Variant(int32_t(0)); }, "FFTF", "FFTK"},
    {"Boolean true", [] { return TValue(true); }, [] { return Variant(true); }, "FFTT", "FFTT"},
    {"Boolean false", [] { return TValue(false); }, [] { return Variant(false); }, "FFTF", "FFTF"},
};

// The same operations on either class.
struct TToggle {
  // Each control class is wrapped in std::function members so that one test body drives both the
  // check box and the switch.
  std::function<void(const String&, const String&)> SetDisplay;
  std::function<void(bool)> SetChecked;
  std::function<bool()> Checked;
  std::function<void(const TValue&)> SetData;
  std::function<TValue()> GetData;
  std::function<void(const Variant&)> SetBindValue;
  std::function<Variant()> GetBindValue;
};

// The lambdas capture the raw control pointer; the form owns the control, so a TToggle is usable
// only until TearDown frees the form.
template <class T>
TToggle ToggleOf(T* C) {
  return {[C](const String& Y, const String& N) {
            C->SetValueChecked(Y);
            C->SetValueUnchecked(N);
          },
          [C](bool V) { C->SetIsChecked(V); },
          [C] { return C->IsChecked(); },
          [C](const TValue& V) { C->SetData(V); },
          [C] { return C->GetData(); },
          [C](const Variant& V) { C->SetBindValue(V); },
          [C] { return C->GetBindValue(); }};
}

// Gives integers and texts a readable form and everything else "other", so a Boolean or Null
// result fails every row of the GetBindValue table.
std::string Describe(const Variant& V) {
  if (V.VarType() == varInteger) return "integer " + std::to_string(V.AsInteger());
  if (V.IsString()) return "text " + StringToUtf8(V.AsString());
  return "other";
}

// The Boolean parameter chooses the class: false builds a check box, true a switch.
class DisplayValuesTest : public CheckboxFormTest, public ::testing::WithParamInterface<bool> {
 protected:
  TToggle Toggle;
  void SetUp() override {
    CheckboxFormTest::SetUp();
    if (GetParam()) Toggle = ToggleOf(Add<qv::TqvSwitch>(10, 10, 60, 30));
    else Toggle = ToggleOf(Add<qv::TqvCheckbox>(10, 10, 120, 19));
  }
};

}  // namespace

TEST_P(DisplayValuesTest, SetDataReadsTheValueAgainstTheDisplayValues) {
  for (size_t D = 0; D < std::size(Displays); ++D) {
    Toggle.SetDisplay(Displays[D].Checked, Displays[D].Unchecked);
    for (const TInput& In : Inputs)
      for (bool Start : {false, true}) {
        // Each case runs from both start states, so a call that left the state alone passes at
        // most one of the two runs.
        Toggle.SetChecked(Start);
        Toggle.SetData(In.Data());
        EXPECT_EQ(Toggle.Checked(), In.SetData[D] == 'T')
            << Displays[D].Name << ", " << In.Name << ", from " << (Start ? "checked" : "unchecked");
        // Whatever the input's type, GetData returns the Boolean state.
        EXPECT_EQ(Toggle.GetData(), TValue(Toggle.Checked()));
      }
  }
}

TEST_P(DisplayValuesTest, SetBindValueComparesAsVariantsAndMayKeepTheState) {
  for (size_t D = 0; D < std::size(Displays); ++D) {
    Toggle.SetDisplay(Displays[D].Checked, Displays[D].Unchecked);
    for (const TInput& In : Inputs)
      for (bool Start : {false, true}) {
        Toggle.SetChecked(Start);
        Toggle.SetBindValue(In.Bound());
        // 'K' expects the start state; 'T' and 'F' expect that state whatever the start.
        const char E = In.SetBindValue[D];
        EXPECT_EQ(Toggle.Checked(), E == 'K' ? Start : E == 'T')
            << Displays[D].Name << ", " << In.Name << ", from " << (Start ? "checked" : "unchecked");
      }
  }
}

TEST_P(DisplayValuesTest, GetBindValueGivesTheDisplayValueOfTheState) {
  // Rows follow Displays and columns are indexed by the Boolean state, so the only Y row,
  // unchecked, expects "integer 0".
  const char* Expected[][2] = {
      // unchecked, checked
      {"text N", "text Y"},
      {"integer 0", "text Y"},
      {"text N", "integer 0"},
      {"text False", "text True"},
  };
  for (size_t D = 0; D < std::size(Displays); ++D) {
    Toggle.SetDisplay(Displays[D].Checked, Displays[D].Unchecked);
    for (bool Checked : {false, true}) {
      Toggle.SetChecked(Checked);
      EXPECT_EQ(Describe(Toggle.GetBindValue()), Expected[D][Checked]) << Displays[D].Name << ", " << Checked;
    }
  }
}

// The name generator makes the instances read as Checkbox and Switch.
INSTANTIATE_TEST_SUITE_P(CheckboxAndSwitch, DisplayValuesTest, ::testing::Values(false, true),
                         [](const auto& Info) { return std::string(Info.param ? "Switch" : "Checkbox"); });

// The base check box, without display values, reads Booleans and texts that read as one and
// takes an event as its OnChange.
TEST_F(CheckboxFormTest, BaseSetDataReadsBooleansAndBooleanTexts) {
  auto* C = Add<qv::TqvBaseCheckbox>(10, 10, 120, 19);
  struct {
    TValue V;
    bool Checked;
  } Cases[] = {{TValue(true), true}, {TValue(u"true"), true},   {TValue(u"1"), true},       {TValue(u"False"), false},
               {TValue(u""), false}, {TValue(u"maybe"), false}, {TValue(int32_t(1)), false}};
  for (auto& Case : Cases) {
    // Starting from the opposite state shows that SetData set the expected state itself.
    C->SetIsChecked(!Case.Checked);
    C->SetData(Case.V);
    EXPECT_EQ(C->IsChecked(), Case.Checked) << StringToUtf8(Case.V.ToString());
  }
  int Changes = 0;
  // An event handed to SetData becomes OnChange; the one toggle after it must fire it exactly
  // once.
  C->SetData(TValue::From(TNotifyEvent([&](TObject*) { ++Changes; })));
  C->SetIsChecked(!C->IsChecked());
  EXPECT_EQ(Changes, 1);
}

}  // namespace checkboxtest
