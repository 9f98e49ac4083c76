// Fields: conversions of each type, texts with display formats and text events, range and
// conversion errors, persistent fields made in code, calculated and lookup fields.
#include "DataFixture.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Streams.h"

using namespace datatest;

namespace {

// Each test gets a fresh Owner and a TMemDataSet it owns. The one Free in TearDown releases every
// component a test creates with Owner. Tests therefore free by hand only what they create without
// one: the stream and the recording link.
class Fields : public ::testing::Test {
 protected:
  TComponent* Owner = nullptr;
  TMemDataSet* DS = nullptr;
  void SetUp() override {
    Owner = Create<TComponent>(nullptr);
    DS = Create<TMemDataSet>(Owner);
  }
  void TearDown() override { Owner->Free(); }
  // A data set with one field of each kind, opened, in insert mode.
  void OpenAllTypes() {
    // Thirteen definitions, one per field class under test. The string field's size of 5 is what
    // makes ConversionsBetweenTypes cut "123456" to "12345". The BCD field Amount is left out of
    // the class table in the next test and checked in
    // LargeintAndBCDFieldsAreNumericFieldsOfTheirOwn.
    auto* D = DS->FieldDefs();
    D->Add(u"S", ftString, 5);
    D->Add(u"I", ftInteger);
    D->Add(u"Small", ftSmallint);
    D->Add(u"Big", ftLargeint);
    D->Add(u"F", ftFloat);
    D->Add(u"C", ftCurrency);
    D->Add(u"Amount", ftBCD);
    D->Add(u"B", ftBoolean);
    D->Add(u"DT", ftDateTime);
    D->Add(u"D", ftDate);
    D->Add(u"Memo", ftMemo);
    D->Add(u"Blob", ftBlob);
    D->Add(u"Pic", ftGraphic);
    DS->CreateDataSet();
    // Insert leaves a fresh record in insert mode, so every setter in a test works without a call
    // to Edit. Nothing is stored until a test calls Post.
    DS->Insert();
  }
  TField* F(const char16_t* Name) { return DS->FieldByName(Name); }
};

}  // namespace

TEST_F(Fields, DefaultFieldClassesFollowTheDefinitions) {
  OpenAllTypes();
  const std::vector<std::pair<const char16_t*, const char16_t*>> Classes = {
      {u"S", u"TStringField"}, {u"I", u"TIntegerField"},  {u"Small", u"TSmallintField"}, {u"Big", u"TLargeintField"},
      {u"F", u"TFloatField"},  {u"C", u"TCurrencyField"}, {u"B", u"TBooleanField"},      {u"DT", u"TDateTimeField"},
      {u"D", u"TDateField"},   {u"Memo", u"TMemoField"},  {u"Blob", u"TBlobField"},      {u"Pic", u"TGraphicField"}};
  // The streamed name tells which of the twelve pairs failed.
  for (auto& [Name, Class] : Classes) EXPECT_EQ(F(Name)->ClassName(), Class) << U8(Name);
  EXPECT_TRUE(F(u"Pic")->InheritsFrom(u"TBlobField"));
  EXPECT_TRUE(F(u"I")->InheritsFrom(u"TNumericField"));
  EXPECT_EQ(F(u"I")->Alignment(), taRightJustify);
  EXPECT_EQ(F(u"S")->Alignment(), taLeftJustify);
  EXPECT_EQ(F(u"S")->Size(), 5);
  EXPECT_EQ(F(u"Small")->DataType(), ftSmallint);
  EXPECT_TRUE(F(u"Memo")->IsBlob());
}

TEST_F(Fields, ConversionsBetweenTypes) {
  OpenAllTypes();
  F(u"S")->SetAsString(u"123456");  // cut to the size
  EXPECT_EQ(F(u"S")->AsString(), u"12345");
  // A string field answers AsInteger by parsing its text, here the already cut "12345".
  EXPECT_EQ(F(u"S")->AsInteger(), 12345);
  // The leading blank is accepted by the integer parse. The value is kept as a 32-bit integer
  // variant, not as the text.
  F(u"I")->SetAsString(u" 42");
  EXPECT_EQ(F(u"I")->AsFloat(), 42.0);
  EXPECT_EQ(F(u"I")->Value().VarType(), varInteger);
  F(u"I")->SetAsFloat(2.5);  // rounds half to even
  EXPECT_EQ(F(u"I")->AsInteger(), 2);
  F(u"F")->SetValue(u"1.25");
  EXPECT_EQ(F(u"F")->AsFloat(), 1.25);
  EXPECT_EQ(F(u"F")->AsInteger(), 1);
  EXPECT_EQ(F(u"F")->AsString(), u"1.25");
  // A currency field keeps four decimals, so 1.23456 becomes 1.2346: the fifth decimal, 6, rounds
  // the fourth up.
  F(u"C")->SetAsFloat(1.23456);
  EXPECT_EQ(F(u"C")->AsFloat(), 1.2346);
  EXPECT_EQ(F(u"C")->Value().VarType(), varCurrency);
  // The one-letter "t" is read as true. AsString gives back the full word "True", not the text
  // that was set.
  F(u"B")->SetAsString(u"t");
  EXPECT_TRUE(F(u"B")->AsBoolean());
  EXPECT_EQ(F(u"B")->AsString(), u"True");
  F(u"B")->SetValue(false);
  EXPECT_EQ(F(u"B")->AsString(), u"False");
  F(u"Big")->SetAsLargeInt(int64_t(1) << 40);
  EXPECT_EQ(F(u"Big")->Value().VarType(), varInt64);
  // The 0.75 is 18:00. The date field keeps only EncodeDate(2024, 3, 5), and its Value is a date
  // variant.
  F(u"D")->SetAsDateTime(EncodeDate(2024, 3, 5) + 0.75);
  EXPECT_EQ(F(u"D")->AsDateTime(), EncodeDate(2024, 3, 5));  // a date field keeps no time
  EXPECT_EQ(F(u"D")->Value().VarType(), varDate);
  // The text is parsed month first. EXPECT_DOUBLE_EQ lets the parsed 18:00 differ from 0.75 in its
  // last bits.
  F(u"DT")->SetAsString(u"3/5/2024 18:00");
  EXPECT_DOUBLE_EQ(F(u"DT")->AsDateTime(), EncodeDate(2024, 3, 5) + 0.75);
  F(u"Memo")->SetAsString(u"line\u00e9");
  EXPECT_EQ(F(u"Memo")->AsString(), u"line\u00e9");
  auto* Blob = static_cast<TBlobField*>(F(u"Blob"));
  Blob->SetAsBytes({0, 1, 255});
  EXPECT_EQ(Blob->AsBytes(), (TBytes{0, 1, 255}));
  EXPECT_EQ(Blob->BlobSize(), 3);
  auto* Stream = Create<TMemoryStream>();
  Blob->SaveToStream(Stream);
  EXPECT_EQ(Stream->Size(), 3);
  Stream->SetPosition(1);
  // The stream was moved to offset 1, so LoadFromStream reads from there to the end. Pic gets the
  // last two bytes, {1, 255}.
  static_cast<TBlobField*>(F(u"Pic"))->LoadFromStream(Stream);
  EXPECT_EQ(static_cast<TBlobField*>(F(u"Pic"))->AsBytes(), (TBytes{1, 255}));
  // The stream was created without an owner, so TearDown would not release it.
  Stream->Free();
  // Empty text clears numbers and dates.
  F(u"I")->SetAsString(u"");
  // SetAsString with empty text makes the integer field null. AsInteger then reads that null as 0,
  // while Value stays a null variant.
  EXPECT_TRUE(F(u"I")->IsNull());
  EXPECT_EQ(F(u"I")->AsInteger(), 0);
  EXPECT_TRUE(F(u"I")->Value().IsNull());
  // After Post the record shows what was set during the insert: the text cut to five characters
  // and the 2^40 that needs 64 bits.
  DS->Post();
  EXPECT_EQ(F(u"S")->AsString(), u"12345");
  EXPECT_EQ(F(u"Big")->AsLargeInt(), int64_t(1) << 40);
}

// Each case runs a lambda that must raise. A case that raises nothing is reported with its
// expected message by ADD_FAILURE. A case that raises is compared to that message word for word.
TEST_F(Fields, BadValuesRaiseThePlatformMessages) {
  OpenAllTypes();
  struct TCase {
    std::function<void()> Do;
    const char16_t* Message;
  };
  const std::vector<TCase> Cases = {
      {[&] { F(u"I")->SetAsString(u"12a"); }, u"'12a' is not a valid integer value"},
      {[&] { F(u"F")->SetAsString(u"x"); }, u"'x' is not a valid floating point value"},
      {[&] { F(u"B")->SetAsString(u"maybe"); }, u"'maybe' is not a valid boolean value"},
      {[&] { F(u"DT")->SetAsString(u"soon"); }, u"'soon' is not a valid date and time"},
      {[&] { F(u"Small")->SetAsInteger(40000); },
       u"40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767"},
      {[&] { F(u"B")->AsDateTime(); }, u"Cannot access field 'B' as type DateTime"},
      // An amount currency cannot hold is refused; the field keeps what it held.
      {[&] { F(u"C")->SetAsString(u"1e300"); }, u"Range check error"},
      {[&] { F(u"C")->SetText(u"-1e300"); }, u"Range check error"},
      {[&] { F(u"C")->SetAsFloat(NaN); }, u"Range check error"},
      // A fractional number read as an integer it does not fit raises the cast error.
      {[&] {
         // 1e300 is stored in the float field without complaint. Only reading it as a 64-bit
         // integer fails, with the Double-to-Int64 cast message.
         F(u"F")->SetAsFloat(1e300);
         F(u"F")->AsLargeInt();
       },
       u"Could not convert variant of type (Double) into type (Int64)"},
      {[&] {
         F(u"F")->SetAsFloat(NegInfinity);
         F(u"F")->AsInteger();
       },
       u"Could not convert variant of type (Double) into type (Int64)"},
      {[&] {
         F(u"F")->SetAsFloat(NaN);
         F(u"F")->AsLargeInt();
       },
       u"Could not convert variant of type (Double) into type (Int64)"},
      {[&] {
         // 3e9 fits in 64 bits but not in 32. This case therefore raises the general conversion
         // message rather than the Double-to-Int64 one.
         F(u"F")->SetAsFloat(3e9);
         F(u"F")->AsInteger();
       },
       u"Invalid variant type conversion"},
      {[&] {
         // SetRawValue puts 1e300 in the BCD field without the range check that SetAsString
         // applies to the same number in the last case.
         F(u"Amount")->SetRawValue(1e300);  // as a file may hold it
         F(u"Amount")->AsLargeInt();
       },
       u"Could not convert variant of type (Double) into type (Int64)"},
      {[&] {
         // This leaves Amount holding 3e9. The later refused SetAsString("1e300") does not change
         // it, which the final AsFloat check confirms.
         F(u"Amount")->SetAsFloat(3e9);
         F(u"Amount")->AsInteger();
       },
       u"Invalid variant type conversion"},
      {[&] { F(u"Amount")->SetAsString(u"1e300"); }, u"Range check error"},
  };
  // Setting 2.5 before the cases lets the DisplayText check after the loop show that the three
  // refused currency cases left the stored value alone.
  F(u"C")->SetAsFloat(2.5);
  for (const TCase& C : Cases) {
    try {
      C.Do();
      ADD_FAILURE() << U8(C.Message);
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  // "12a" was refused, so the integer field is still the null it had from the insert.
  EXPECT_TRUE(F(u"I")->IsNull());  // nothing was stored
  EXPECT_EQ(F(u"C")->DisplayText(), u"$2.50");
  EXPECT_EQ(F(u"Amount")->AsFloat(), 3e9);
}

TEST_F(Fields, TextsUseFormatsAndTextEvents) {
  OpenAllTypes();
  auto* Fl = static_cast<TFloatField*>(F(u"F"));
  Fl->SetAsFloat(1234.5);
  // With only a display format, both DisplayText and Text use "#,##0.00". Once an edit format is
  // set, Text follows it and DisplayText keeps the display format.
  Fl->SetDisplayFormat(u"#,##0.00");
  EXPECT_EQ(Fl->DisplayText(), u"1,234.50");
  EXPECT_EQ(Fl->Text(), u"1,234.50");  // without an edit format the display format serves
  Fl->SetEditFormat(u"0.000");
  EXPECT_EQ(Fl->Text(), u"1234.500");
  F(u"C")->SetAsFloat(1234.5);
  // The currency field formats with the currency symbol and two decimals even though it stores
  // four.
  EXPECT_EQ(F(u"C")->DisplayText(), u"$1,234.50");
  auto* Dt = static_cast<TDateTimeField*>(F(u"D"));
  Dt->SetAsDateTime(EncodeDate(2024, 3, 5));
  EXPECT_EQ(Dt->DisplayText(), u"3/5/2024");
  Dt->SetDisplayFormat(u"yyyy-mm-dd");
  EXPECT_EQ(Dt->DisplayText(), u"2024-03-05");
  // A value that is no calendar date (as a file may hold) shows as no date, with or without a
  // display format, never as a made-up one.
  for (double V : {1e300, NaN, 2958466.0, 5373484.5, -693594.0}) {
    // Each raw value goes into both the date-time and the date field, and all four ways of reading
    // text must give the empty string. SetRawValue is used because it skips the checks that the
    // typed setters make.
    for (TField* Fld : {F(u"DT"), F(u"D")}) {
      Fld->SetRawValue(V);
      EXPECT_EQ(Fld->DisplayText(), u"") << U8(Fld->FieldName()) << " " << V;
      EXPECT_EQ(Fld->Text(), u"") << U8(Fld->FieldName()) << " " << V;
      EXPECT_EQ(Fld->AsString(), u"") << U8(Fld->FieldName()) << " " << V;
      EXPECT_EQ(Fld->Value().AsString(), u"") << U8(Fld->FieldName()) << " " << V;
    }
  }
  auto* B = static_cast<TBooleanField*>(F(u"B"));
  // The two texts separated by ";" are the true text and the false text. SetAsString accepts "n",
  // and DisplayText shows the false text "No".
  B->SetDisplayValues(u"Yes;No");
  B->SetAsString(u"n");
  EXPECT_EQ(B->DisplayText(), u"No");
  EXPECT_FALSE(B->AsBoolean());
  // Blob and memo fields show a fixed placeholder as their DisplayText. The memo's Text still
  // gives its content.
  F(u"Blob")->SetAsString(u"x");
  EXPECT_EQ(F(u"Blob")->DisplayText(), u"(BLOB)");
  F(u"Memo")->SetAsString(u"long text");
  EXPECT_EQ(F(u"Memo")->DisplayText(), u"(MEMO)");
  EXPECT_EQ(F(u"Memo")->Text(), u"long text");
  TField* S = F(u"S");
  // The DisplayText flag tells the handler which text is asked for. Angle brackets mark
  // DisplayText and square brackets mark Text, so each check shows which path was taken.
  S->OnGetText = [](TField* Sender, String& Text, bool DisplayText) {
    Text = (DisplayText ? u"<" : u"[") + Sender->AsString() + (DisplayText ? u">" : u"]");
  };
  // SetText goes through this handler, so "abc" is stored as "ABC".
  S->OnSetText = [](TField* Sender, const String& Text) { Sender->SetAsString(UpperCase(Text)); };
  S->SetText(u"abc");
  EXPECT_EQ(S->AsString(), u"ABC");
  EXPECT_EQ(S->DisplayText(), u"<ABC>");
  EXPECT_EQ(S->Text(), u"[ABC]");
  // DisplayLabel defaults to the field name. DisplayName follows the label once one is set.
  EXPECT_EQ(S->DisplayLabel(), u"S");
  S->SetDisplayLabel(u"Short");
  EXPECT_EQ(S->DisplayName(), u"Short");
}

TEST_F(Fields, PersistentFieldsWithCalculatedAndLookupFields) {
  // The lookup table.
  auto* Countries = Create<TMemDataSet>(Owner);
  Countries->FieldDefs()->Add(u"Code", ftString, 2);
  Countries->FieldDefs()->Add(u"Title", ftString, 20);
  Countries->CreateDataSet();
  Countries->AppendRecord({u"NO", u"Norway"});
  Countries->AppendRecord({u"SE", u"Sweden"});
  // Countries stays on its first record. The RecNo check after the lookups shows that reading
  // lookup values does not move it.
  Countries->First();

  // Persistent fields made in code; the definitions come from the data fields.
  auto* Id = Create<TIntegerField>(Owner);
  // These fields are attached before CreateDataSet. Only the three data fields (ID, Name, Code)
  // become field definitions; the calculated and lookup fields add none, as the count of 3
  // confirms.
  Id->SetFieldName(u"ID");
  Id->SetDataSet(DS);
  auto* Name = Create<TStringField>(Owner);
  Name->SetFieldName(u"Name");
  Name->SetSize(10);
  Name->SetDataSet(DS);
  auto* Code = Create<TStringField>(Owner);
  Code->SetFieldName(u"Code");
  Code->SetSize(2);
  Code->SetDataSet(DS);
  auto* Upper = Create<TStringField>(Owner);
  Upper->SetFieldName(u"Upper");
  Upper->SetFieldKind(fkCalculated);
  Upper->SetDataSet(DS);
  auto* Country = Create<TStringField>(Owner);
  Country->SetFieldName(u"Country");
  // SetLookup(true) makes this a lookup field. Its value is Title from the Countries row whose
  // Code equals this record's Code.
  Country->SetLookup(true);
  Country->SetKeyFields(u"Code");
  Country->SetLookupDataSet(Countries);
  Country->SetLookupKeyFields(u"Code");
  Country->SetLookupResultField(u"Title");
  Country->SetDataSet(DS);
  int Calcs = 0;
  // Calcs counts the calls so the test can show that calculation happened. The handler writes
  // Upper from Name on each call.
  DS->OnCalcFields = [&](TDataSet* D) {
    ++Calcs;
    D->FieldByName(u"Upper")->SetAsString(UpperCase(D->FieldByName(u"Name")->AsString()));
  };
  DS->CreateDataSet();
  EXPECT_EQ(DS->FieldDefs()->Count(), 3);
  // DefaultFields is false because persistent fields existed when the data set was created.
  EXPECT_FALSE(DS->DefaultFields());
  DS->AppendRecord({1, u"ann", u"NO"});
  DS->AppendRecord({2, u"bo", u"SE"});
  // "DK" has no row in Countries, so this record's lookup reads as empty.
  DS->AppendRecord({3, u"cy", u"DK"});

  auto* Src = Create<TDataSource>(Owner);
  Src->SetDataSet(DS);
  auto* L = Create<TRecordingLink>(nullptr, "");
  // A buffer count of 3 keeps all three records in the link's buffers. Switching the active record
  // reads each buffer's calculated and lookup values without moving the data set.
  L->SetBufferCount(3);
  L->SetDataSource(Src);
  DS->First();
  std::vector<String> Shown;
  for (int I = 0; I < L->RecordCount(); ++I) {
    L->SetActiveRecord(I);
    Shown.push_back(Upper->AsString() + u"/" + Country->AsString());
  }
  L->SetActiveRecord(0);
  EXPECT_EQ(Shown, (std::vector<String>{u"ANN/Norway", u"BO/Sweden", u"CY/"}));
  EXPECT_TRUE(Upper->Calculated());
  EXPECT_TRUE(Country->Lookup());
  EXPECT_EQ(Countries->RecNo(), 1);  // lookups do not move the lookup table

  // Calculated and lookup fields can be searched and filtered on.
  EXPECT_TRUE(DS->Locate(u"Country", u"sweden", {loCaseInsensitive}));
  EXPECT_EQ(Id->AsInteger(), 2);
  // Upper = 'CY' passes record 3 and Country = 'Norway' passes record 1, giving two records. Last
  // then lands on ID 3.
  DS->SetFilter(u"Upper = 'CY' or Country = 'Norway'");
  DS->SetFiltered(true);
  EXPECT_EQ(DS->RecordCount(), 2);
  DS->Last();
  EXPECT_EQ(Id->AsInteger(), 3);
  DS->SetFiltered(false);

  // Editing recalculates; choosing a lookup value writes the key.
  DS->Edit();
  // While editing, a change to Name recalculates Upper at once.
  Name->SetAsString(u"anna");
  EXPECT_EQ(Upper->AsString(), u"ANNA");
  // Setting the lookup text finds "Sweden" in Countries and writes its Code, SE, into the key
  // field Code.
  Country->SetAsString(u"Sweden");
  EXPECT_EQ(Code->AsString(), u"SE");
  EXPECT_EQ(Country->AsString(), u"Sweden");
  // A calculated field refuses a write outside the calculation handler.
  EXPECT_THROW(Upper->SetAsString(u"x"), EDatabaseError);  // calculated fields are not edited
  DS->Post();
  EXPECT_EQ(Country->DisplayText(), u"Sweden");
  EXPECT_GT(Calcs, 0);

  EXPECT_THROW(Country->SetDataSet(nullptr), EDatabaseError);  // refused while open
  // Freeing the lookup table clears the reference; freeing a persistent field closes the data set.
  Countries->Free();
  EXPECT_EQ(Country->LookupDataSet(), nullptr);
  DS->First();  // fresh buffers calculate again
  EXPECT_EQ(Country->AsString(), u"");
  // Freeing one persistent field closes the data set, and the link attached through Src goes
  // inactive with it.
  Name->Free();
  EXPECT_FALSE(DS->Active());
  EXPECT_FALSE(L->Active());
  L->Free();
}

TEST_F(Fields, IncompleteLookupDefinitionIsReportedOnOpen) {
  DS->FieldDefs()->Add(u"ID", ftInteger);
  auto* Id = Create<TIntegerField>(Owner);
  Id->SetFieldName(u"ID");
  Id->SetDataSet(DS);
  auto* Lk = Create<TStringField>(Owner);
  Lk->SetFieldName(u"Other");
  Lk->SetFieldKind(fkLookup);
  Lk->SetDataSet(DS);
  // A lookup field given no key or lookup fields makes Open raise, and the data set stays closed.
  // Freeing that field lets the next Open succeed.
  try {
    DS->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Lookup information for field 'Other' is incomplete");
  }
  EXPECT_FALSE(DS->Active());
  Lk->Free();
  DS->Open();
  EXPECT_TRUE(DS->Active());
  auto* Dup = Create<TIntegerField>(Owner);
  Dup->SetFieldName(u"ID");
  // Attaching a field is refused while the data set is open. After Close the same call is still
  // refused, now because a field named ID is already attached.
  EXPECT_THROW(Dup->SetDataSet(DS), EDatabaseError);  // open, and the name is taken
  DS->Close();
  try {
    Dup->SetDataSet(DS);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Duplicate field name 'ID'");
  }
}

TEST_F(Fields, AutoIncrementNumbersNewRecords) {
  DS->FieldDefs()->Add(u"No", ftAutoInc);
  DS->FieldDefs()->Add(u"Name", ftString, 10);
  DS->CreateDataSet();
  // A null ID lets the counter number the record. After the explicit 10, the next counted number
  // is 11.
  DS->AppendRecord({Variant(), u"a"});
  DS->AppendRecord({Variant(), u"b"});
  EXPECT_EQ(F(u"No")->AsInteger(), 2);
  DS->AppendRecord({10, u"c"});
  DS->AppendRecord({Variant(), u"d"});
  EXPECT_EQ(F(u"No")->AsInteger(), 11);
  EXPECT_EQ(F(u"No")->ClassName(), u"TAutoIncField");
}

// 64-bit and fixed-point fields are numeric fields of their own, not integer or float fields:
// code that picks an accessor by field class never reads a 64-bit value through AsInteger.
TEST_F(Fields, LargeintAndBCDFieldsAreNumericFieldsOfTheirOwn) {
  DS->FieldDefs()->Add(u"Big", ftLargeint);
  DS->FieldDefs()->Add(u"Amount", ftBCD);
  DS->CreateDataSet();
  DS->Insert();
  TField* Big = F(u"Big");
  TField* Amount = F(u"Amount");
  for (TField* Fld : {Big, Amount}) {
    EXPECT_TRUE(Fld->InheritsFrom(u"TNumericField")) << U8(Fld->ClassName());
    EXPECT_EQ(Fld->Alignment(), taRightJustify);
  }
  EXPECT_FALSE(Big->InheritsFrom(u"TIntegerField"));
  EXPECT_FALSE(Amount->InheritsFrom(u"TFloatField"));

  Big->SetAsLargeInt(9000000000LL);
  EXPECT_EQ(Big->AsLargeInt(), 9000000000LL);
  EXPECT_EQ(Big->Value().VarType(), varInt64);
  EXPECT_EQ(Big->AsString(), u"9000000000");
  // A 64-bit field holding a value past 32 bits raises a database error from AsInteger rather than
  // giving back a cut value. A value that fits, such as -42, reads normally.
  EXPECT_THROW(Big->AsInteger(), EDatabaseError);  // never cut to 32 bits
  Big->SetAsString(u"-42");
  EXPECT_EQ(Big->AsInteger(), -42);
  // Bad text in a 64-bit field raises a conversion error, not a database error.
  EXPECT_THROW(Big->SetAsString(u"4x"), EConvertError);

  Amount->SetAsFloat(12.345678);  // four decimals, as currency keeps them
  EXPECT_EQ(Amount->AsFloat(), 12.3457);
  EXPECT_EQ(Amount->Value().VarType(), varCurrency);
  // The currency flag shows the amount rounded to two decimals with the symbol. The display format
  // set next takes over and shows one decimal.
  static_cast<TBCDField*>(Amount)->SetCurrency(true);
  EXPECT_EQ(Amount->DisplayText(), u"$12.35");
  static_cast<TNumericField*>(Amount)->SetDisplayFormat(u"0.0");
  EXPECT_EQ(Amount->DisplayText(), u"12.3");
  // A value outside what the BCD field holds is handed on as a double variant, not as a currency
  // variant.
  Amount->SetRawValue(-1e300);  // as a file may hold it: handed on as the number it is
  EXPECT_EQ(Amount->Value().VarType(), varDouble);
  EXPECT_EQ(Amount->Value().AsDouble(), -1e300);
  // Setting back a value the field holds means Post stores it rather than -1e300.
  Amount->SetAsFloat(12.345678);
  DS->Post();
  EXPECT_EQ(F(u"Big")->AsLargeInt(), -42);
}
