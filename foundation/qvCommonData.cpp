// The data-set routines of the common unit: properties of any data-access component reached by
// name, lookup positioning, index and sort switching (with a refresh of the layout grids that
// show the data set), and a reader of SQL words.
#include "platform/data/DB.h"
#include "foundation/qvCommon.h"
#include "platform/rtl/Owned.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "foundation/qvStr.h"

namespace qv {

using namespace fmx;

namespace {

// Gives property info only for a published property. A null object, an unknown name or an
// unpublished property gives null, and every by-name helper below treats that as "not there".
PPropInfo PublishedProp(const TObject* Obj, const String& Name) {
  if (!Obj) return nullptr;
  PPropInfo P = GetPropInfo(Obj, Name);
  return P && P->Published ? P : nullptr;
}

// Long, wide and Unicode strings always count; short strings count only with ShortToo. qvSetString
// passes false, so it refuses short-string properties, while the other string setters and readers
// here pass true.
bool IsStringKind(PPropInfo P, bool ShortToo) {
  switch (P->Kind()) {
    case TTypeKind::tkLString:
    case TTypeKind::tkWString:
    case TTypeKind::tkUString:
      return true;
    case TTypeKind::tkString:
      return ShortToo;
    default:
      return false;
  }
}

String GetStringProp(TObject* Obj, const String& Name) {
  PPropInfo P = PublishedProp(Obj, Name);
  return P && IsStringKind(P, true) ? GetStrProp(Obj, P) : String();
}

// Returns null when the property is missing or is not of a class type.
TObject* GetObjectPropByName(TObject* Obj, const String& Name) {
  PPropInfo P = PublishedProp(Obj, Name);
  return P && P->Kind() == TTypeKind::tkClass ? GetObjectProp(Obj, P) : nullptr;
}

// Returns false for a missing, non-class or read-only property; otherwise it sets the value and
// returns true.
bool SetObjectPropByName(TObject* Obj, const String& Name, TObject* Value) {
  PPropInfo P = PublishedProp(Obj, Name);
  if (!P || P->Kind() != TTypeKind::tkClass || !P->IsWritable()) return false;
  SetObjectProp(Obj, P, Value);
  return true;
}

// Enumeration values are range-checked against the type's name count: with three names, 0..2 are
// set and 3 or -1 raise ERangeError instead of returning false. Integer kinds pass unchecked, and
// any other kind returns false.
bool SetOrdPropByName(TObject* Obj, const String& Name, int32_t Value) {
  PPropInfo P = PublishedProp(Obj, Name);
  if (!P || !P->IsWritable()) return false;
  switch (P->Kind()) {
    case TTypeKind::tkEnumeration:
      if (Value < 0 || static_cast<std::size_t>(Value) >= P->PropType->EnumNames.size())
        throw ERangeError(SysConst::SRangeError);
      [[fallthrough]];
    case TTypeKind::tkInteger:
    case TTypeKind::tkInt64:
      SetOrdProp(Obj, P, Value);
      return true;
    default:
      return false;
  }
}

// The first ";"-separated name of Names.
String FirstName(const String& Names) {
  // Example: "Name;City" gives "Name"; "Name" comes back unchanged.
  auto P = Names.find(u';');
  return P == String::npos ? Names : Names.substr(0, P);
}

bool IsDescending(const TIndexDef* D) { return D->Options().Contains(TIndexOption::ixDescending); }

// The definitions that match the current order: by field-name prefix with index field names,
// else by name.
template <class F>
void ForMatchingIndexDefs(TDataSet* DataSet, TIndexDefs* Defs, F&& Visit) {
  // With IndexFieldNames set, a definition matches when its upper-cased field list starts with the
  // upper-cased names. "NAME" matches "NAME;CITY", and also "NAMEX". Without it, definitions match
  // IndexName case-insensitively. Visit returns true to go on and false to stop.
  String FieldNames = qvGetIndexFieldNames(DataSet);
  if (!FieldNames.empty()) {
    String Upper = AnsiUpperCase(FieldNames);
    for (int I = 0; I < Defs->Count(); ++I) {
      TIndexDef* D = Defs->Items(I);
      if (AnsiUpperCase(D->Fields()).compare(0, Upper.size(), Upper) == 0 && !Visit(D)) return;
    }
  } else {
    String Name = qvGetIndexName(DataSet);
    for (int I = 0; I < Defs->Count(); ++I) {
      TIndexDef* D = Defs->Items(I);
      if (AnsiSameText(D->Name(), Name) && !Visit(D)) return;
    }
  }
}

// Function-local static that stays empty until qvSetRefreshGridsHook assigns it.
TqvRefreshGridsHook& RefreshGridsHook() {
  static TqvRefreshGridsHook Hook;
  return Hook;
}

// Does nothing while no hook is set.
void RefreshGrids(TDataSet* DataSet) {
  if (RefreshGridsHook()) RefreshGridsHook()(DataSet);
}

}  // namespace

// --- properties by name ------------------------------------------------------------------------
TDataSet* qvGetDataSet(TObject* Component) {
  // The component's published DataSet object property, or null when it is absent or not a
  // TDataSet.
  return dynamic_cast<TDataSet*>(GetObjectPropByName(Component, u"DataSet"));
}

bool qvSetString(TObject* Component, const String& PropName, const String& Value) {
  PPropInfo P = PublishedProp(Component, PropName);
  if (!P || !IsStringKind(P, false) || !P->IsWritable()) return false;
  SetStrProp(Component, P, Value);
  return true;
}

bool qvSetDatabaseName(TObject* DataSet, const String& Value) { return qvSetString(DataSet, u"DatabaseName", Value); }
bool qvSetSessionName(TObject* DataSet, const String& Value) { return qvSetString(DataSet, u"SessionName", Value); }
String qvGetDatabaseName(TObject* DataSet) { return GetStringProp(DataSet, u"DatabaseName"); }
String qvGetSessionName(TObject* DataSet) { return GetStringProp(DataSet, u"SessionName"); }
String qvGetConnectionString(TObject* DataSet) { return GetStringProp(DataSet, u"ConnectionString"); }

// Unlike qvSetString, this setter also accepts a short-string ConnectionString.
bool qvSetConnectionString(TObject* DataSet, const String& Value) {
  PPropInfo P = PublishedProp(DataSet, u"ConnectionString");
  if (!P || !IsStringKind(P, true) || !P->IsWritable()) return false;
  SetStrProp(DataSet, P, Value);
  return true;
}

TComponent* qvGetIBDatabase(TObject* DataSet) {
  return dynamic_cast<TComponent*>(GetObjectPropByName(DataSet, u"DataBase"));
}

TComponent* qvGetConnection(TObject* DataSet) {
  return dynamic_cast<TComponent*>(GetObjectPropByName(DataSet, u"Connection"));
}

bool qvSetIBDatabase(TObject* DataSet, TComponent* Value) { return SetObjectPropByName(DataSet, u"Database", Value); }
bool qvSetConnection(TObject* DataSet, TComponent* Value) { return SetObjectPropByName(DataSet, u"Connection", Value); }

// Runs through SetOrdPropByName, so an enumerated CursorLocation outside its range raises
// ERangeError rather than returning false.
bool qvSetDatabaseCursorType(TObject* DataSet, int32_t Value) {
  return SetOrdPropByName(DataSet, u"CursorLocation", Value);
}

bool qvSetDatabaseMaxRecords(TObject* DataSet, int32_t Value) {
  return SetOrdPropByName(DataSet, u"MaxRecords", Value);
}

TParams* qvGetParamsProp(TObject* DataSet) { return dynamic_cast<TParams*>(GetObjectPropByName(DataSet, u"Params")); }

bool qvSetParamsProp(TObject* DataSet, TParams* Params) {
  // Copies Params into the data set's own list through Assign. Returns false when the data set has
  // no Params object property.
  TParams* Own = qvGetParamsProp(DataSet);
  if (!Own) return false;
  Own->Assign(Params);
  return true;
}

// Lines is a private copy that TOwned frees on return; a null SQL sets an empty list. A class
// property receives the list object. A string property gets the lines joined with CRLF and no
// trailing break, e.g. {"SELECT *","FROM T"} gives "SELECT *\r\nFROM T".
bool qvSetSQLProp(TObject* DataSet, TStrings* SQL, const String& PropName) {
  TOwned<TStringList> Keep;
  TStringList* Lines = Keep.Create();
  if (SQL) Lines->Assign(SQL);
  // For a TSimpleDataSet the property is set on its inner data set. If that data set is null,
  // PublishedProp finds nothing and the result is false.
  TObject* Target = qvIsClass(DataSet, u"TSimpleDataSet") ? qvGetDataSet(DataSet) : DataSet;
  PPropInfo P = PublishedProp(Target, PropName);
  bool Done = false;
  if (P && P->IsWritable()) {
    if (P->Kind() == TTypeKind::tkClass) {
      SetObjectProp(Target, P, Lines);  // the writer copies the lines
      Done = true;
    } else if (IsStringKind(P, true)) {
      String Text;
      for (int I = 0; I < Lines->Count(); ++I) {
        if (I > 0) Text += u"\r\n";
        Text += Lines->Strings(I);
      }
      SetStrProp(Target, P, Text);
      Done = true;
    }
  }
  return Done;
}

void qvConvertFieldToParam(TField* Field, TParam*& Param, void* Buffer) {}

// --- fields ------------------------------------------------------------------------------------
bool qvisNonPhysicalField(const TField* Field) { return Field && (Field->Calculated() || Field->Lookup()); }

// Returns null when no method is set.
TParam* qvGetFilterFieldValue(const TqvFilterFieldMethod& Method, const String& FieldName) {
  return Method ? Method(FieldName) : nullptr;
}

// KeyFields holds pairs: even entries name DataSet key fields, odd entries name the matching
// lookup fields, and an odd trailing entry is ignored. Each value comes from FilterFieldMethod
// when one is set, otherwise from the DataSet field, and any missing value fails the sync.
// Example: pairs (CustId,Id),(Region,Reg) give Locate("Id;Reg", [v1,v2]); a single pair passes a
// plain value.
bool SyncLookupTable(TDataSet* DataSet, TDataSet* LookupTable, TStrings* KeyFields,
                     const TqvFilterFieldMethod& FilterFieldMethod) {
  if (!DataSet || !LookupTable || !KeyFields || KeyFields->Count() < 2) return false;
  String LookupKeys;
  std::vector<Variant> Values;
  for (int I = 0; I + 1 < KeyFields->Count(); I += 2) {
    String KeyName = KeyFields->Strings(I);
    TField* KeyField = DataSet->FindField(KeyName);
    // A blob key (a memo) is handed over as its text; any other key keeps its variant value, so
    // that a null key finds a null lookup key.
    bool AsText = KeyField && KeyField->IsBlob();
    Variant Value;
    if (FilterFieldMethod) {
      TParam* Param = qvGetFilterFieldValue(FilterFieldMethod, KeyName);
      if (!Param) return false;
      Value = AsText ? Variant(Param->AsString()) : Param->Value();
    } else {
      if (!KeyField) return false;
      Value = AsText ? Variant(KeyField->AsString()) : KeyField->Value();
    }
    if (!LookupKeys.empty()) LookupKeys += u";";
    LookupKeys += KeyFields->Strings(I + 1);
    Values.push_back(Value);
  }
  Variant Key = Values.size() == 1 ? Values[0] : Variant::ArrayOf(Values);
  return LookupTable->Locate(LookupKeys, Key, {});
}

// The two lists are split on ";" in step, stopping at the first empty token from either, so
// surplus names on the longer list are dropped. After the lookup data set is positioned, its
// result field is returned. Calculated fields, fields without a lookup data set and failed locates
// give null.
TField* qvDataSet_GetFilterLookupField(TDataSet* DataSet, TField* Field,
                                       const TqvFilterFieldMethod& FilterFieldMethod) {
  if (!Field || Field->Calculated() || !Field->LookupDataSet()) return nullptr;
  TOwned<TStringList> Keep;
  TStringList* Keys = Keep.Create();
  String KeyFields = Field->KeyFields(), LookupKeyFields = Field->LookupKeyFields();
  int KeyPos = 1, LookupPos = 1;
  for (;;) {
    String Key = strGetToken(KeyFields, u";", KeyPos);
    String LookupKey = strGetToken(LookupKeyFields, u";", LookupPos);
    if (Key.empty() || LookupKey.empty()) break;
    Keys->Add(Key);
    Keys->Add(LookupKey);
  }
  TField* Result = nullptr;
  if (SyncLookupTable(DataSet, Field->LookupDataSet(), Keys, FilterFieldMethod))
    Result = Field->LookupDataSet()->FindField(Field->LookupResultField());
  return Result;
}

// --- indexes -----------------------------------------------------------------------------------
bool qvGetIndexDefs(TObject* DataSet, TIndexDefs*& IndexDefs) {
  // Searches the property list for "IndexDefs" by name. A value that is not an object, or an
  // object that is not a TIndexDefs, raises EInvalidCast.
  IndexDefs = nullptr;
  if (!DataSet) return false;
  for (PPropInfo P : GetPropList(DataSet, false)) {
    if (!SameText(P->Name, u"IndexDefs")) continue;
    TValue V = P->Getter(DataSet);
    TObject* Obj = V.IsObject() ? V.AsObject() : nullptr;
    if (!V.IsObject() || (Obj && !dynamic_cast<TIndexDefs*>(Obj))) throw EInvalidCast(SysConst::SInvalidCast);
    // The property exists: True, also when it holds nil (callers check the list itself).
    IndexDefs = static_cast<TIndexDefs*>(Obj);
    return true;
  }
  return false;
}

// Square brackets are stripped, so "[First Name];City" reads as "First Name;City";
// qvSetIndexFieldNames puts them back for ADO.
String qvGetIndexFieldNames(TObject* DataSet) {
  String Names = GetStringProp(DataSet, u"IndexFieldNames");
  return strRemoveChar(strRemoveChar(Names, u'['), u']');
}

String qvGetIndexName(TObject* DataSet) { return GetStringProp(DataSet, u"IndexName"); }

// Gives the first field of IndexFieldNames, else the first field of the active index definition,
// else an empty string.
String qvGetIndexFieldName(TDataSet* DataSet) {
  String Names = qvGetIndexFieldNames(DataSet);
  if (!Names.empty()) return FirstName(Names);
  TIndexDef* Def = nullptr;
  if (qvDataSetActiveIndexDef(DataSet, Def)) return FirstName(Def->Fields());
  return String();
}

// With IndexFieldNames set, descending definitions are passed over and the first other match wins.
// With IndexName, the first match wins whatever its order.
bool qvDataSetActiveIndexDef(TDataSet* DataSet, TIndexDef*& IndexDef) {
  IndexDef = nullptr;
  TIndexDefs* Defs = nullptr;
  if (!DataSet || !qvGetIndexDefs(DataSet, Defs) || !Defs) return false;
  bool ByFields = !qvGetIndexFieldNames(DataSet).empty();
  ForMatchingIndexDefs(DataSet, Defs, [&](TIndexDef* D) {
    if (ByFields && IsDescending(D)) return true;  // go on
    IndexDef = D;
    return false;
  });
  return IndexDef != nullptr;
}

// True as soon as one matching definition lacks ixCaseInsensitive. False when nothing matches or
// every match is case-insensitive.
bool qvDataSetIsCaseSensitiveIndex(TDataSet* DataSet) {
  TIndexDefs* Defs = nullptr;
  if (!DataSet || !qvGetIndexDefs(DataSet, Defs) || !Defs) return false;
  bool Sensitive = false;
  ForMatchingIndexDefs(DataSet, Defs, [&](TIndexDef* D) {
    Sensitive = !D->Options().Contains(TIndexOption::ixCaseInsensitive);
    return !Sensitive;
  });
  return Sensitive;
}

// Qualifies rejects expression indexes and wants descending exactly when Ascending is false.
// CaseInsensitive additionally demands ixCaseInsensitive, while a false value accepts both kinds.
// The first pass wants the whole field list equal. The second accepts a list that begins with
// Fields up to a ";": "Name" fits "Name;City" but not "NameX".
TIndexDef* qvGetIndexForFields(TDataSet* DataSet, const String& Fields, bool CaseInsensitive, bool Ascending) {
  TIndexDefs* Defs = nullptr;
  if (!DataSet || !qvGetIndexDefs(DataSet, Defs) || !Defs) return nullptr;
  const std::size_t L = Fields.size();
  auto Qualifies = [&](const TIndexDef* D) {
    TIndexOptions Order = D->Options() * TIndexOptions{TIndexOption::ixDescending, TIndexOption::ixExpression};
    TIndexOptions Wanted = Ascending ? TIndexOptions{} : TIndexOptions{TIndexOption::ixDescending};
    if (!(Order == Wanted)) return false;
    return !CaseInsensitive || D->Options().Contains(TIndexOption::ixCaseInsensitive);
  };
  for (int I = 0; I < Defs->Count(); ++I) {
    TIndexDef* D = Defs->Items(I);
    if (Qualifies(D) && AnsiSameText(D->Fields(), Fields)) return D;
  }
  for (int I = 0; I < Defs->Count(); ++I) {
    TIndexDef* D = Defs->Items(I);
    String DefFields = D->Fields();
    if (!Qualifies(D) || DefFields.size() < L || !AnsiSameText(DefFields.substr(0, L), Fields)) continue;
    if (DefFields.size() == L || DefFields[L] == u';') return D;
  }
  return nullptr;
}

// Grids are refreshed only when reading the property back gives the value just set, i.e. the data
// set kept the name.
void qvSetIndexName(TDataSet* DataSet, const String& Value) {
  PPropInfo P = PublishedProp(DataSet, u"IndexName");
  if (!P || !IsStringKind(P, true) || !P->IsWritable()) return;
  SetStrProp(DataSet, P, Value);
  if (AnsiSameText(GetStrProp(DataSet, P), Value)) RefreshGrids(DataSet);
}

// For ADO tables and data sets, a name containing a space is bracketed: "First Name;City" becomes
// "[First Name];City". Other classes get the names unchanged.
bool qvSetIndexFieldNames(TDataSet* DataSet, const String& Names) {
  String Value = Names;
  if (qvIsClass(DataSet, u"TADOTable") || qvIsClass(DataSet, u"TADODataSet")) {
    TOwned<TStringList> Keep;
    TStringList* Parts = Keep.Create();
    strBreakApart(strRemoveChar(strRemoveChar(Names, u'['), u']'), u";", Parts);
    Value.clear();
    for (int I = 0; I < Parts->Count(); ++I) {
      String Name = Parts->Strings(I);
      if (Name.find(u' ') != String::npos) Name = u"[" + Name + u"]";
      if (I > 0) Value += u";";
      Value += Name;
    }
  }
  return qvSetString(DataSet, u"IndexFieldNames", Value);
}

// Missing, blob and calculated fields are not sorted. Data sets with MasterFields are also left
// alone.
void qvDataSetSort(TDataSet* DataSet, const String& FieldName, bool Descending, bool CreateIndex) {
  if (!DataSet) return;
  TField* Field = DataSet->FindField(FieldName);
  if (!Field || dynamic_cast<TBlobField*>(Field) || Field->Calculated()) return;
  if (!GetStringProp(DataSet, u"MasterFields").empty()) return;  // a detail data set keeps its order

  // Ascending: nothing is done when IndexFieldNames already equals FieldName. A case-insensitive
  // ascending index is preferred, then any ascending index, and only then IndexFieldNames with an
  // explicit grid refresh.
  if (!Descending) {
    if (qvGetIndexFieldNames(DataSet) == FieldName) return;
    TIndexDef* Def = qvGetIndexForFields(DataSet, FieldName, true, true);
    if (!Def) Def = qvGetIndexForFields(DataSet, FieldName, false, true);
    if (Def) {
      qvSetIndexName(DataSet, Def->Name());
    } else {
      qvSetIndexFieldNames(DataSet, FieldName);
      RefreshGrids(DataSet);
    }
    return;
  }

  // Descending: a matching descending index is used first. FireDAC data sets then get the ":DN"
  // suffix on IndexFieldNames. Others get a new definition "zrk"+FieldName, but only when
  // CreateIndex is set; without it nothing changes.
  TIndexDef* Def = qvGetIndexForFields(DataSet, FieldName, true, false);
  if (!Def) Def = qvGetIndexForFields(DataSet, FieldName, false, false);
  if (Def) {
    qvSetIndexName(DataSet, Def->Name());
  } else if (qvIsClass(DataSet, u"TFDDataSet")) {
    qvSetIndexFieldNames(DataSet, FieldName + u":DN");
    RefreshGrids(DataSet);
  } else {
    TIndexDefs* Defs = nullptr;
    if (CreateIndex && qvGetIndexDefs(DataSet, Defs) && Defs) {
      Defs->Update();
      Defs->Add(u"zrk" + FieldName, FieldName, {TIndexOption::ixDescending, TIndexOption::ixCaseInsensitive});
      qvSetIndexName(DataSet, u"zrk" + FieldName);
    }
  }
}

// --- SQL ---------------------------------------------------------------------------------------
String qvGetSQLWord(const String& SQL, int32_t& Pos) {
  // Pos is 1-based and ends just past the returned word; spaces and tabs before the word are
  // skipped. A quoted word runs to the same quote character, quotes included: "'ab' x" at Pos 1
  // gives "'ab'" and Pos 5. Otherwise the word is a run of uppercase letters, digits, '.', '_' and
  // '$': "T.ID=5" gives "T.ID" with Pos 5, then "=" with Pos 6. Lowercase letters are single
  // words, so "abc" gives "a". An out-of-range Pos or only blanks gives an empty string.
  const int32_t Len = static_cast<int32_t>(SQL.size());
  if (Pos < 1 || Pos > Len) return String();
  while (Pos <= Len && (SQL[Pos - 1] == u' ' || SQL[Pos - 1] == u'\t')) ++Pos;
  if (Pos > Len) return String();
  const Char First = SQL[Pos - 1];
  if (First == u'"' || First == u'\'') {
    auto Close = SQL.find(First, static_cast<std::size_t>(Pos));
    if (Close == String::npos) return String();  // unclosed: Pos stays on the quote
    String Word = SQL.substr(Pos - 1, Close - (Pos - 1) + 1);
    Pos = static_cast<int32_t>(Close) + 2;
    return Word;
  }
  auto IsSymbol = [](Char C) {
    return (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9') || C == u'.' || C == u'_' || C == u'$';
  };
  int32_t End = Pos;
  while (End <= Len && IsSymbol(SQL[End - 1])) ++End;
  // A word is at least one character: a run of symbol characters, or the one other character.
  int32_t Count = End > Pos ? End - Pos : 1;
  String Word = SQL.substr(Pos - 1, Count);
  Pos += Count;
  return Word;
}

// Replaces any earlier hook; an empty hook turns grid refreshing off.
void qvSetRefreshGridsHook(TqvRefreshGridsHook Hook) { RefreshGridsHook() = std::move(Hook); }

}  // namespace qv
