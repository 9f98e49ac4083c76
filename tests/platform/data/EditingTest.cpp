// Editing: edit, post, cancel, insert, append and delete with their events in order; failed
// posts keep the user's values; values outside the edit modes are refused.
#include "DataFixture.h"

using namespace datatest;

class Editing : public DataFixture {
 protected:
  void LogDataSetEvents() {
    auto Hook = [this](const char* Name) { return [this, Name](TDataSet*) { Log.push_back(Name); }; };
    DS->BeforeEdit = Hook("BeforeEdit");
    DS->AfterEdit = Hook("AfterEdit");
    DS->BeforeInsert = Hook("BeforeInsert");
    DS->AfterInsert = Hook("AfterInsert");
    DS->BeforePost = Hook("BeforePost");
    DS->AfterPost = Hook("AfterPost");
    DS->BeforeCancel = Hook("BeforeCancel");
    DS->AfterCancel = Hook("AfterCancel");
    DS->BeforeDelete = Hook("BeforeDelete");
    DS->AfterDelete = Hook("AfterDelete");
    DS->BeforeScroll = Hook("BeforeScroll");
    DS->AfterScroll = Hook("AfterScroll");
    DS->OnNewRecord = Hook("OnNewRecord");
  }
  TField* Name() { return DS->FieldByName(u"Name"); }
  TField* Id() { return DS->FieldByName(u"ID"); }
};

TEST_F(Editing, EditPostAndCancelWithEventsInOrder) {
  MakeDataSet(5);
  MakeLink(3);
  DS->MoveBy(2);
  LogDataSetEvents();
  Log.clear();
  DS->Edit();
  // Edit fires BeforeEdit before the state change and the record refresh, which the other code
  // writing to Log reports as "editing" and "record". Post asks the controls for their pending
  // values ("updatedata") before BeforePost runs.
  EXPECT_EQ(DS->State(), dsEdit);
  Name()->SetAsString(u"Changed");
  EXPECT_TRUE(DS->Modified());
  DS->Post();
  // Log also holds entries such as "editing", "record(Name)" and "updatedata", which none of the
  // hooks above write, so this order checks the data set's own events against what other code
  // records in the same Log.
  EXPECT_EQ(Log, (std::vector<std::string>{"BeforeEdit", "editing", "record", "AfterEdit", "record(Name)", "updatedata",
                                           "BeforePost", "browsing", "changed", "AfterPost"}));
  EXPECT_EQ(DS->State(), dsBrowse);
  EXPECT_EQ(Name()->AsString(), u"Changed");
  EXPECT_EQ(DS->RecNo(), 3);

  Log.clear();
  DS->Edit();
  Name()->SetAsString(u"Dropped");
  DS->Cancel();
  // Cancel drops "Dropped" and brings back the value posted above, so the record reads "Changed"
  // again.
  EXPECT_EQ(Name()->AsString(), u"Changed");
  EXPECT_EQ(Log, (std::vector<std::string>{"BeforeEdit", "editing", "record", "AfterEdit", "record(Name)",
                                           "BeforeCancel", "browsing", "changed", "AfterCancel"}));
}

TEST_F(Editing, InsertAndAppendPlaceTheRecordAndOnNewRecordIsNotAModification) {
  MakeDataSet(4);
  MakeLink(3);
  DS->MoveBy(1);  // on record 2
  LogDataSetEvents();
  // This replaces the OnNewRecord hook set just above. It still logs, and it also gives Name a
  // default value.
  DS->OnNewRecord = [&](TDataSet* D) {
    Log.push_back("OnNewRecord");
    D->FieldByName(u"Name")->SetAsString(u"default");
  };
  Log.clear();
  DS->Insert();
  EXPECT_EQ(Log, (std::vector<std::string>{"BeforeInsert", "BeforeScroll", "editing", "OnNewRecord", "record(Name)",
                                           "changed", "AfterInsert", "AfterScroll"}));
  // A value set in OnNewRecord does not count as a change, so Modified stays false.
  EXPECT_FALSE(DS->Modified());
  EXPECT_EQ(Name()->AsString(), u"default");
  // The data set was on record 2, and Insert puts the new record in that position, so RecNo reads
  // 2.
  EXPECT_EQ(DS->RecNo(), 2);
  // Moving on from an untouched new record drops it.
  DS->Next();
  // The untouched insert was dropped, so the count stays at 4, and Next lands on ID 3.
  EXPECT_EQ(DS->RecordCount(), 4);
  EXPECT_EQ(CurId(), 3);

  // A touched one is posted before the move, before the record it was inserted at.
  DS->Insert();
  Id()->SetAsInteger(50);
  DS->Next();
  EXPECT_EQ(DS->RecordCount(), 5);
  DS->First();
  std::vector<int> Ids;
  while (!DS->Eof()) {
    Ids.push_back(CurId());
    DS->Next();
  }
  // The record with ID 50 was inserted while ID 3 was current, so it sits just before 3 once
  // posted.
  EXPECT_EQ(Ids, (std::vector<int>{1, 2, 50, 3, 4}));

  // Append goes to the end whatever the current record.
  DS->First();
  DS->Append();
  // During Append the new record sits past the last row, so Eof reads true before Post.
  EXPECT_TRUE(DS->Eof());
  Id()->SetAsInteger(60);
  DS->Post();
  // Five records plus the appended one: the appended record ends up as record 6 however far the
  // data set was from the end.
  EXPECT_EQ(DS->RecNo(), 6);
  DS->Last();
  EXPECT_EQ(CurId(), 60);
}

TEST_F(Editing, DeleteFiresItsEventsAndKeepsTheSlot) {
  MakeDataSet(6);
  TRecordingLink* L = MakeLink(3);
  DS->MoveBy(1);
  LogDataSetEvents();
  Log.clear();
  DS->Delete();
  // Delete moves to the next record, so BeforeScroll and AfterScroll come around it.
  EXPECT_EQ(Log, (std::vector<std::string>{"BeforeDelete", "BeforeScroll", "changed", "AfterDelete", "AfterScroll"}));
  // The current record was ID 2. After the delete the next row, ID 3, takes its place, and the
  // link's active slot stays at 1.
  EXPECT_EQ(CurId(), 3);
  EXPECT_EQ(L->ActiveRecord(), 1);
  EXPECT_EQ(DS->RecordCount(), 5);
  DS->EmptyDataSet();
  EXPECT_TRUE(DS->IsEmpty());
  try {
    DS->Delete();
    // FAIL only runs if Delete returned instead of throwing. The same try, FAIL and catch pattern
    // checks each exact message below.
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Cannot perform this operation on an empty dataset");
  }
  // Edit on an empty data set inserts.
  DS->Edit();
  EXPECT_EQ(DS->State(), dsInsert);
}

TEST_F(Editing, RequiredFieldEmptyKeepsTheRecordInInsertState) {
  MakeDataSet(2);
  MakeLink(1);
  Name()->SetRequired(true);
  DS->Insert();
  Id()->SetAsInteger(7);
  Log.clear();
  try {
    DS->Post();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Field 'Name' must have a value");
  }
  // The data set hooks are not set in this test, so only the link's entries show. It is asked for
  // its data, and then the control for Name is asked to take the focus.
  EXPECT_EQ(Log, (std::vector<std::string>{"updatedata", "focus(Name)"}));  // the control of the field takes the focus
  EXPECT_EQ(DS->State(), dsInsert);
  EXPECT_EQ(Id()->AsInteger(), 7);
  // The failed post added no row: the count stays 2, and ID 7 is still held in the insert buffer.
  EXPECT_EQ(DS->RecordCount(), 2);
  Name()->SetAsString(u"Seven");
  DS->Post();
  EXPECT_EQ(DS->RecordCount(), 3);
  EXPECT_TRUE(DS->Locate(u"ID", 7, {}));
  EXPECT_EQ(Name()->AsString(), u"Seven");
}

TEST_F(Editing, ValidationRaisedDuringPostKeepsTheEdits) {
  MakeDataSet(3);
  TRecordingLink* L = MakeLink(1);
  Name()->OnValidate = [](TField* F) {
    if (F->AsString() == u"bad") throw EDatabaseError(u"Name rejected");
  };
  DS->Edit();
  Id()->SetAsInteger(42);
  // A control writes its pending text when the record is posted.
  L->OnUpdate = [&] { DS->FieldByName(u"Name")->SetAsString(u"bad"); };
  EXPECT_THROW(DS->Post(), EDatabaseError);
  EXPECT_EQ(DS->State(), dsEdit);
  EXPECT_EQ(Id()->AsInteger(), 42);
  // The record is the first one, whose Name is "Name1". OnValidate threw before "bad" was stored,
  // while the Id edit made earlier survives.
  EXPECT_EQ(Name()->AsString(), u"Name1");  // the rejected value never reached the record
  L->OnUpdate = nullptr;
  // BeforePost may refuse too.
  DS->BeforePost = [](TDataSet*) { Abort(); };
  EXPECT_THROW(DS->Post(), EAbort);
  EXPECT_EQ(DS->State(), dsEdit);
  EXPECT_EQ(Id()->AsInteger(), 42);
  DS->BeforePost = nullptr;
  DS->Post();
  EXPECT_EQ(Id()->AsInteger(), 42);
}

TEST_F(Editing, ValuesOutsideTheEditModesAndOnClosedDataSetsAreRefused) {
  MakeDataSet(2);
  try {
    Name()->SetAsString(u"x");
    FAIL();
  } catch (const EDatabaseError& E) {
    // The data set has no name yet, so the message has no prefix. Once SetName is called, it is
    // put in front of the message.
    EXPECT_EQ(E.Message(), u"Not in edit or insert mode");
  }
  DS->SetName(u"Customers");
  try {
    Id()->Clear();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Customers: Not in edit or insert mode");
  }
  // The data set is in dsBrowse here, so Post has nothing to post and throws.
  EXPECT_THROW(DS->Post(), EDatabaseError);
  try {
    DS->FieldByName(u"Missing");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Customers: Field 'Missing' not found");
  }
  DS->SetReadOnly(true);
  // A read-only data set refuses both Edit and Append. A read-only field still lets the data set
  // enter dsEdit but refuses the assignment.
  EXPECT_THROW(DS->Edit(), EDatabaseError);
  EXPECT_THROW(DS->Append(), EDatabaseError);
  DS->SetReadOnly(false);
  Id()->SetReadOnly(true);
  DS->Edit();
  try {
    Id()->SetAsInteger(3);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Customers: Field 'ID' cannot be modified");
  }
  DS->Cancel();
  DS->Close();
  try {
    DS->Next();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Customers: Cannot perform this operation on a closed dataset");
  }
  // Closing freed the fields built from the definitions, so FindField finds nothing and
  // RecordCount reads 0.
  EXPECT_EQ(DS->FindField(u"ID"), nullptr);  // the fields made from the definitions went with it
  EXPECT_EQ(DS->RecordCount(), 0);
}

TEST_F(Editing, FieldSettingsChangeTheLayout) {
  MakeDataSet(2);
  MakeLink(1);
  Log.clear();
  Name()->SetDisplayLabel(u"Full name");
  Name()->SetVisible(false);
  Name()->SetAlignment(taCenter);
  // Label and visibility changes each log "layout". The alignment change logs "changed" instead.
  EXPECT_EQ(Log, (std::vector<std::string>{"layout", "layout", "changed"}));
  EXPECT_EQ(Name()->DisplayLabel(), u"Full name");
}

TEST_F(Editing, DataSourceReportsStateAndDataChanges) {
  MakeDataSet(3);
  std::vector<std::string> Events;
  Src->OnStateChange = [&](TObject*) {
    Events.push_back("state " + U8(GetEnumName(TypeInfo<TDataSetState>(), static_cast<int>(Src->State()))));
  };
  Src->OnDataChange = [&](TObject*, TField* F) { Events.push_back(F ? "data " + U8(F->FieldName()) : "data"); };
  DS->Next();
  DS->Edit();
  Name()->SetAsString(u"n");
  DS->Post();
  // Next gives "data". Edit gives "state dsEdit" and then "data". The assignment gives "data
  // Name". Post gives "state dsBrowse" and then "data".
  EXPECT_EQ(Events, (std::vector<std::string>{"data", "state dsEdit", "data", "data Name", "state dsBrowse", "data"}));
  // AutoEdit: a control's edit request goes through the source.
  TRecordingLink* L = MakeLink(1);
  // With AutoEdit on, a link's Edit request puts the data set into dsEdit and returns true. With
  // AutoEdit off, it returns false and the state stays dsBrowse.
  EXPECT_TRUE(L->Edit());
  EXPECT_EQ(DS->State(), dsEdit);
  DS->Cancel();
  Src->SetAutoEdit(false);
  EXPECT_FALSE(L->Edit());
  EXPECT_EQ(DS->State(), dsBrowse);
}

TEST_F(Editing, FieldDataLinkFollowsItsField) {
  MakeDataSet(3);
  auto* FL = Create<TFieldDataLink>();
  std::vector<String> Shown;
  String Pending;
  FL->OnDataChange = [&](TObject*) { Shown.push_back(FL->Field() ? FL->Field()->DisplayText() : String(u"-")); };
  FL->OnUpdateData = [&](TObject*) { FL->Field()->SetAsString(Pending); };
  FL->SetFieldName(u"Name");
  FL->SetDataSource(Src);
  ASSERT_EQ(FL->Field(), Name());
  DS->Next();
  DS->Edit();
  Id()->SetAsInteger(9);  // another field: no data change for this link
  Pending = u"typed";
  FL->Modified();
  DS->Post();
  EXPECT_EQ(Name()->AsString(), u"typed");
  // The entries are Name1 when the link is attached, Name2 after Next, and Name2 again on Edit.
  // Post then runs OnUpdateData, which writes Pending and yields "typed". The Id change adds
  // nothing.
  EXPECT_EQ(Shown, (std::vector<String>{u"Name1", u"Name2", u"Name2", u"typed"}));
  FL->Free();
}

TEST_F(Editing, FreeingComponentsClearsTheirReferences) {
  MakeDataSet(2);
  auto* Other = Create<TDataSource>(nullptr);
  Other->SetDataSet(DS);
  TRecordingLink* L = MakeLink(2);
  Src->Free();  // the link loses its source
  // Src is cleared so the fixture no longer holds the freed source; the same is done for DS below.
  Src = nullptr;
  EXPECT_EQ(L->DataSource(), nullptr);
  EXPECT_FALSE(L->Active());
  DS->Free();  // a data source elsewhere forgets the data set
  DS = nullptr;
  EXPECT_EQ(Other->DataSet(), nullptr);
  EXPECT_EQ(Other->State(), dsInactive);
  Other->Free();
}
