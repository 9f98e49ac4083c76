// The record window: which records a data link's window holds, where the active record sits,
// and the distance each move reports, synchronously inside the move.
#include <deque>
#include <random>

#include "DataFixture.h"
#include "platform/data/RecordWindow.h"

using namespace datatest;

namespace {

struct TMove {
  const char* What;
  std::function<int(TDataSet*)> Do;  // answers MoveBy's result where there is one
  int Result;                        // expected result
  std::vector<std::string> Events;   // what the link heard
  int ActiveRecord;                  // the link's active slot afterwards
  int FirstId;                       // the ID in the link's first slot afterwards
  int CurrentId;
};

int Move(TDataSet* D, int N) { return D->MoveBy(N); }
int Locate(TDataSet* D, int Id) { return D->Locate(u"ID", Id, {}) ? 1 : 0; }

}  // namespace

class RecordWindow : public DataFixture {};

// Twenty records, a window of five: every kind of move, one after the other.
TEST_F(RecordWindow, TableOfMovesWithOneLink) {
  MakeDataSet(20);
  TRecordingLink* L = MakeLink(5);
  ASSERT_EQ(DS->BufferCount(), 5);
  const std::vector<TMove> Moves = {
      {"next inside", [](TDataSet* D) { return Move(D, 1); }, 1, {"scrolled(0)"}, 1, 1, 2},
      {"moveby to bottom slot", [](TDataSet* D) { return Move(D, 3); }, 3, {"scrolled(0)"}, 4, 1, 5},
      {"next past bottom", [](TDataSet* D) { return Move(D, 1); }, 1, {"scrolled(1)"}, 4, 2, 6},
      {"moveby 3 past bottom", [](TDataSet* D) { return Move(D, 3); }, 3, {"scrolled(3)"}, 4, 5, 9},
      {"prior inside", [](TDataSet* D) { return Move(D, -1); }, -1, {"scrolled(0)"}, 3, 5, 8},
      {"moveby to top slot", [](TDataSet* D) { return Move(D, -3); }, -3, {"scrolled(0)"}, 0, 5, 5},
      {"prior past top", [](TDataSet* D) { return Move(D, -1); }, -1, {"scrolled(-1)"}, 0, 4, 4},
      {"moveby beyond start", [](TDataSet* D) { return Move(D, -10); }, -3, {"scrolled(-3)"}, 0, 1, 1},
      {"moveby at bof", [](TDataSet* D) { return Move(D, -1); }, 0, {}, 0, 1, 1},
      {"moveby beyond end", [](TDataSet* D) { return Move(D, 100); }, 19, {"scrolled(15)"}, 4, 16, 20},
      {"moveby at eof", [](TDataSet* D) { return Move(D, 1); }, 0, {}, 4, 16, 20},
      {"moveby 0", [](TDataSet* D) { return Move(D, 0); }, 0, {}, 4, 16, 20},
      {"first",
       [](TDataSet* D) {
         D->First();
         return 0;
       },
       0,
       {"changed"},
       0,
       1,
       1},
      {"last fills from the end",
       [](TDataSet* D) {
         D->Last();
         return 0;
       },
       0,
       {"changed"},
       4,
       16,
       20},
      {"recno centers",
       [](TDataSet* D) {
         D->SetRecNo(10);
         return 0;
       },
       0,
       {"changed"},
       2,
       8,
       10},
      {"recno same",
       [](TDataSet* D) {
         D->SetRecNo(10);
         return 0;
       },
       0,
       {},
       2,
       8,
       10},
      {"locate near start", [](TDataSet* D) { return Locate(D, 3); }, 1, {"changed"}, 2, 1, 3},
      {"locate near end", [](TDataSet* D) { return Locate(D, 19); }, 1, {"changed"}, 3, 16, 19},
      {"locate missing", [](TDataSet* D) { return Locate(D, 99); }, 0, {}, 3, 16, 19},
      {"recno beyond end",
       [](TDataSet* D) {
         D->SetRecNo(50);
         return 0;
       },
       0,
       {"changed"},
       4,
       16,
       20},
  };
  for (const TMove& M : Moves) {
    SCOPED_TRACE(M.What);
    Log.clear();
    EXPECT_EQ(M.Do(DS), M.Result);
    EXPECT_EQ(Log, M.Events);
    EXPECT_EQ(L->ActiveRecord(), M.ActiveRecord);
    EXPECT_EQ(L->IdAt(0), M.FirstId);
    EXPECT_EQ(CurId(), M.CurrentId);
    EXPECT_EQ(DS->RecNo(), M.CurrentId);
    EXPECT_EQ(L->RecordCount(), 5);
  }
}

TEST_F(RecordWindow, EdgesAndEndFlags) {
  MakeDataSet(20);
  MakeLink(5);
  EXPECT_TRUE(DS->Bof());
  DS->MoveBy(-3);
  EXPECT_TRUE(DS->Bof());
  DS->Next();
  EXPECT_FALSE(DS->Bof());
  DS->Last();
  EXPECT_TRUE(DS->Eof());
  DS->Prior();
  EXPECT_FALSE(DS->Eof());
  DS->Locate(u"ID", 20, {});  // a jump leaves both flags off until a move hits an end
  EXPECT_FALSE(DS->Eof());
  DS->Next();
  EXPECT_TRUE(DS->Eof());
}

TEST_F(RecordWindow, ScrollReportArrivesInsideTheMove) {
  MakeDataSet(10);
  TRecordingLink* L = MakeLink(3);
  Log.clear();
  DS->BeforeScroll = [&](TDataSet*) { Log.push_back("beforescroll"); };
  DS->AfterScroll = [&](TDataSet*) { Log.push_back("afterscroll"); };
  int SeenRecNo = 0;
  L->OnScrolled = [&](int) { SeenRecNo = DS->RecNo(); };
  DS->MoveBy(4);
  EXPECT_EQ(Log, (std::vector<std::string>{"beforescroll", "scrolled(2)", "afterscroll"}));
  EXPECT_EQ(SeenRecNo, 5);  // the data set was already on the new record
}

TEST_F(RecordWindow, TwoLinksWithDifferentBufferCounts) {
  MakeDataSet(20);
  TRecordingLink* A = MakeLink(5, "A");
  TRecordingLink* B = MakeLink(2, "B");
  EXPECT_EQ(DS->BufferCount(), 5);
  struct TStep {
    int Distance;
    std::vector<std::string> Events;
    int ActiveA, ActiveB, FirstA, FirstB;
  };
  const std::vector<TStep> Steps = {
      {1, {"A:scrolled(0)", "B:scrolled(0)"}, 1, 1, 1, 1},    {1, {"A:scrolled(0)", "B:scrolled(1)"}, 2, 1, 1, 2},
      {2, {"A:scrolled(0)", "B:scrolled(2)"}, 4, 1, 1, 4},    {1, {"A:scrolled(1)", "B:scrolled(1)"}, 4, 1, 2, 5},
      {-1, {"A:scrolled(0)", "B:scrolled(0)"}, 3, 0, 2, 5},   {-3, {"A:scrolled(0)", "B:scrolled(-3)"}, 0, 0, 2, 2},
      {-1, {"A:scrolled(-1)", "B:scrolled(-1)"}, 0, 0, 1, 1},
  };
  for (std::size_t I = 0; I < Steps.size(); ++I) {
    SCOPED_TRACE("step " + std::to_string(I));
    const TStep& S = Steps[I];
    Log.clear();
    DS->MoveBy(S.Distance);
    EXPECT_EQ(Log, S.Events);
    EXPECT_EQ(A->ActiveRecord(), S.ActiveA);
    EXPECT_EQ(B->ActiveRecord(), S.ActiveB);
    EXPECT_EQ(A->IdAt(0), S.FirstA);
    EXPECT_EQ(B->IdAt(0), S.FirstB);
    EXPECT_EQ(B->RecordCount(), 2);
  }
  // The larger link's Last puts the smaller one's window at the end too.
  DS->Last();
  EXPECT_EQ(A->ActiveRecord(), 4);
  EXPECT_EQ(B->ActiveRecord(), 1);
  EXPECT_EQ(B->IdAt(0), 19);
}

TEST_F(RecordWindow, BufferCountFollowsTheLargestLinkAndKeepsTheActiveRecord) {
  MakeDataSet(20);
  TRecordingLink* A = MakeLink(3, "A");
  DS->MoveBy(8);  // window 7..9, active slot 2 (ID 9)
  ASSERT_EQ(A->IdAt(0), 7);
  TRecordingLink* B = MakeLink(6, "B");
  EXPECT_EQ(DS->BufferCount(), 6);
  EXPECT_EQ(DS->BufferedRecordCount(), 6);  // filled after the window: 7..12
  EXPECT_EQ(A->IdAt(0), 7);
  EXPECT_EQ(B->IdAt(0), 7);
  EXPECT_EQ(B->ActiveRecord(), 2);
  EXPECT_EQ(CurId(), 9);
  // Near the end, growing fills before the window as well.
  DS->Last();
  B->SetBufferCount(10);
  EXPECT_EQ(DS->BufferedRecordCount(), 10);
  EXPECT_EQ(B->IdAt(0), 11);
  EXPECT_EQ(B->ActiveRecord(), 9);
  EXPECT_EQ(A->ActiveRecord(), 2);
  EXPECT_EQ(A->IdAt(0), 18);
  // Leaving links shrink the window to the largest that remains, keeping the active record.
  B->SetDataSource(nullptr);
  EXPECT_EQ(DS->BufferCount(), 3);
  EXPECT_EQ(A->IdAt(0), 18);
  EXPECT_EQ(A->ActiveRecord(), 2);
  EXPECT_EQ(CurId(), 20);
  DS->Prior();
  EXPECT_EQ(A->ActiveRecord(), 1);
}

// A smaller link's window placed inside the data set's larger one stays where it was placed through
// the next events, as long as it holds the active record; a place that would lose the active
// record or run past the data set's window moves as little as keeps both.
TEST_F(RecordWindow, APlacedWindowKeepsItsPlaceInsideTheLargerOne) {
  MakeDataSet(40);
  TRecordingLink* Big = MakeLink(10, "Big");
  TRecordingLink* Small = MakeLink(3, "Small");
  DS->MoveBy(14);  // the data set's window 6..15, the current record 15
  ASSERT_EQ(Big->IdAt(0), 6);
  ASSERT_EQ(CurId(), 15);
  ASSERT_EQ(DS->ActiveRecord(), 9);
  DS->MoveBy(-4);  // on 11, Small shows 11..13
  ASSERT_EQ(Small->IdAt(0), 11);
  struct TPlace {
    int Slot, FirstId;
  } Places[] = {
      {4, 10},  // 10..12: holds 11
      {5, 11},  // 11..13
      {3, 9},   // 9..11: the active record in its last slot
      {1, 9},   // 7..9 would lose 11: as near as keeps it
      {7, 11},  // 13..15 would lose it the other way
      {9, 11},  // past the data set's window too
  };
  for (const TPlace& P : Places) {
    SCOPED_TRACE("slot " + std::to_string(P.Slot));
    Log.clear();
    Small->SetFirstRecord(P.Slot);
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Small->IdAt(0), P.FirstId);
    EXPECT_EQ(Small->RecordCount(), 3);
    EXPECT_EQ(CurId(), 11);
    DS->Resync(false, false);  // a change that rebuilds nothing keeps the place
    EXPECT_EQ(Small->IdAt(0), P.FirstId);
    EXPECT_EQ(Big->IdAt(0), 6);
  }
}

// A link's window stays on records the data set holds: when the window shrinks under it or
// loses records at its end, it shows as many records as it can and keeps the active one.
TEST_F(RecordWindow, SmallerLinkKeepsAFullWindowWhenTheDataSetsWindowChanges) {
  MakeDataSet(20);
  TRecordingLink* B = MakeLink(6, "B");
  TRecordingLink* A = MakeLink(3, "A");
  DS->MoveBy(5);   // A shows 4..6
  DS->MoveBy(-2);  // on 4, in A's first slot
  ASSERT_EQ(A->IdAt(0), 4);
  ASSERT_EQ(A->ActiveRecord(), 0);
  B->SetDataSource(nullptr);  // the data set's window shrinks to A's: A keeps its records
  EXPECT_EQ(DS->BufferedRecordCount(), 3);
  EXPECT_EQ(A->RecordCount(), 3);
  EXPECT_EQ((std::vector<int>{A->IdAt(0), A->IdAt(1), A->IdAt(2)}), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(A->ActiveRecord(), 0);
  EXPECT_EQ(CurId(), 4);

  // Deleting the last record: the smaller link reaches back to stay full.
  B->SetDataSource(Src);
  DS->Last();  // B: 15..20, A: 18..20
  DS->Delete();
  EXPECT_EQ(CurId(), 19);
  EXPECT_EQ(A->RecordCount(), 3);
  EXPECT_EQ(A->IdAt(0), 17);
  EXPECT_EQ(A->ActiveRecord(), 2);
  EXPECT_EQ(B->IdAt(0), 14);
  EXPECT_EQ(B->ActiveRecord(), 5);

  // A link as large as the data set's window always starts at its first record.
  A->SetBufferCount(6);
  EXPECT_EQ(A->FirstRecord(), 0);
  EXPECT_EQ(A->ActiveRecord(), 5);
  B->SetDataSource(nullptr);
  DS->SetRecNo(3);
  DS->Delete();
  EXPECT_EQ(A->FirstRecord(), 0);
  EXPECT_EQ(A->RecordCount(), 6);
}

TEST_F(RecordWindow, ActiveRecordReadsOtherBufferedRecords) {
  MakeDataSet(10);
  TRecordingLink* L = MakeLink(4);
  DS->MoveBy(5);  // window 3..6, current 6
  std::vector<int> Ids;
  int Saved = L->ActiveRecord();
  for (int I = 0; I < L->RecordCount(); ++I) {
    L->SetActiveRecord(I);
    Ids.push_back(DS->FieldByName(u"ID")->AsInteger());
    EXPECT_EQ(DS->FieldByName(u"Name")->AsString(), u"Name" + IntToStr(Ids.back()));
  }
  L->SetActiveRecord(Saved);
  EXPECT_EQ(Ids, (std::vector<int>{3, 4, 5, 6}));
  L->SetDataSourceFixed(true);  // a fixed source changes nothing in the window
  EXPECT_EQ(L->ActiveRecord(), 3);
  L->SetDataSourceFixed(false);
  EXPECT_EQ(CurId(), 6);
  EXPECT_EQ(DS->RecNo(), 6);
  // A slot outside the window reads nothing and cannot be edited.
  L->SetActiveRecord(7);
  EXPECT_TRUE(DS->FieldByName(u"ID")->IsNull());
  try {
    DS->Edit();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Record not found");
  }
  EXPECT_EQ(DS->State(), dsBrowse);
  L->SetActiveRecord(Saved);
  DS->Edit();
  EXPECT_EQ(DS->State(), dsEdit);
  DS->Cancel();
}

TEST_F(RecordWindow, FewerRecordsThanTheWindow) {
  MakeDataSet(3);
  TRecordingLink* L = MakeLink(5);
  EXPECT_EQ(L->RecordCount(), 3);
  Log.clear();
  EXPECT_EQ(DS->MoveBy(5), 2);
  EXPECT_EQ(Log, (std::vector<std::string>{"scrolled(0)"}));
  EXPECT_EQ(L->ActiveRecord(), 2);
  DS->Last();
  EXPECT_EQ(L->ActiveRecord(), 2);
  EXPECT_EQ(L->IdAt(0), 1);
}

// Inserting and deleting at the window's edges keep the other records in their slots.
TEST_F(RecordWindow, InsertAndDeleteAtTheEdges) {
  MakeDataSet(20);
  TRecordingLink* L = MakeLink(5);
  TField* Id = DS->FieldByName(u"ID");

  // Insert at the top slot: the new record takes slot 0, the others move down one.
  Log.clear();
  DS->Insert();
  EXPECT_EQ(Log, (std::vector<std::string>{"editing", "changed"}));
  EXPECT_EQ(L->ActiveRecord(), 0);
  EXPECT_TRUE(Id->IsNull());
  EXPECT_EQ(L->IdAt(1), 1);
  EXPECT_EQ(L->IdAt(4), 4);
  Id->SetAsInteger(100);
  DS->Post();
  EXPECT_EQ(L->IdAt(0), 100);
  EXPECT_EQ(L->IdAt(1), 1);
  EXPECT_EQ(DS->RecNo(), 1);
  EXPECT_EQ(DS->RecordCount(), 21);

  // Delete at the top slot: the next record takes its place.
  DS->Delete();
  EXPECT_EQ(CurId(), 1);
  EXPECT_EQ(L->ActiveRecord(), 0);
  EXPECT_EQ(L->IdAt(4), 5);

  // Insert at the bottom slot and cancel: the window comes back.
  DS->Last();
  DS->Insert();
  EXPECT_EQ(L->ActiveRecord(), 4);
  EXPECT_EQ(L->IdAt(0), 16);
  EXPECT_EQ(L->IdAt(3), 19);  // 20 left the window
  DS->Cancel();
  EXPECT_EQ(CurId(), 20);
  EXPECT_EQ(L->ActiveRecord(), 4);
  EXPECT_EQ(L->IdAt(0), 16);

  // Append: the last four records and the new one in the last slot.
  DS->First();
  DS->Append();
  EXPECT_EQ(L->ActiveRecord(), 4);
  EXPECT_EQ(L->IdAt(0), 17);
  Id->SetAsInteger(21);
  DS->Post();
  EXPECT_EQ(L->IdAt(0), 17);
  EXPECT_EQ(CurId(), 21);
  EXPECT_EQ(DS->RecNo(), 21);

  // Delete the last record: the prior one becomes current at the same slot.
  DS->Delete();
  EXPECT_EQ(CurId(), 20);
  EXPECT_EQ(L->ActiveRecord(), 4);
  EXPECT_EQ(L->IdAt(0), 16);

  // Delete at the top slot near the end: too few records follow, so the window reaches back.
  DS->MoveBy(-4);
  ASSERT_EQ(CurId(), 16);
  ASSERT_EQ(L->ActiveRecord(), 0);
  DS->Delete();
  EXPECT_EQ(CurId(), 17);
  EXPECT_EQ(L->ActiveRecord(), 1);
  EXPECT_EQ(L->IdAt(0), 15);

  // Deleting every record empties the window.
  while (!DS->IsEmpty()) DS->Delete();
  EXPECT_EQ(L->RecordCount(), 0);
  EXPECT_TRUE(DS->Eof());
  EXPECT_TRUE(DS->Bof());
  EXPECT_EQ(DS->RecNo(), 0);
}

TEST_F(RecordWindow, DisabledControlsHearOneChangeWhenEnabled) {
  MakeDataSet(20);
  TRecordingLink* L = MakeLink(5);
  Log.clear();
  DS->DisableControls();
  EXPECT_TRUE(DS->ControlsDisabled());
  DS->MoveBy(12);
  DS->Prior();
  EXPECT_TRUE(Log.empty());
  DS->EnableControls();
  EXPECT_FALSE(DS->ControlsDisabled());
  EXPECT_EQ(Log, (std::vector<std::string>{"changed"}));
  EXPECT_EQ(CurId(), 12);
  EXPECT_EQ(L->ActiveRecord(), 3);
  EXPECT_EQ(L->IdAt(3), 12);
}

TEST_F(RecordWindow, LinksFollowOpenAndClose) {
  MakeDataSet(5);
  DS->Close();
  TRecordingLink* L = MakeLink(3);
  EXPECT_FALSE(L->Active());
  Log.clear();
  DS->Open();
  EXPECT_TRUE(L->Active());
  EXPECT_EQ(Log, (std::vector<std::string>{"active"}));
  EXPECT_EQ(DS->BufferCount(), 3);
  EXPECT_EQ(L->RecordCount(), 3);
  Log.clear();
  DS->Close();
  EXPECT_EQ(Log, (std::vector<std::string>{"inactive"}));
  EXPECT_EQ(L->RecordCount(), 0);
  // A disabled data source makes its links inactive.
  DS->Open();
  Src->SetEnabled(false);
  EXPECT_FALSE(L->Active());
  Src->SetEnabled(true);
  EXPECT_TRUE(L->Active());
}

// With fewer records than the data set's window, a smaller link keeps its place after a
// cancelled append or a delete at the end: its window may reach past the last record, and the
// next move reports how far it really moved.
TEST_F(RecordWindow, SmallerLinkKeepsItsPlaceWhenRecordsRunShort) {
  struct TCase {
    const char* What;
    std::function<void(TDataSet*)> Shorten;
    int CurrentId;
  };
  const TCase Cases[] = {
      {"cancel of an append",
       [](TDataSet* D) {
         D->Append();
         D->Cancel();
       },
       3},
      {"delete at the end",
       [](TDataSet* D) {
         D->AppendRecord({4, u"Name4"});
         D->Delete();
       },
       3},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    MakeDataSet(3);
    TRecordingLink* Big = MakeLink(5, "A");
    TRecordingLink* Small = MakeLink(2, "B");
    DS->MoveBy(2);
    ASSERT_EQ(Small->FirstRecord(), 1);
    C.Shorten(DS);
    ASSERT_EQ(CurId(), C.CurrentId);
    EXPECT_EQ(Big->FirstRecord(), 0);
    EXPECT_EQ(Small->FirstRecord(), 2);  // the active record in its first slot, nothing after it
    EXPECT_EQ(Small->RecordCount(), 1);
    EXPECT_EQ(Small->ActiveRecord(), 0);
    Log.clear();
    DS->Prior();
    EXPECT_EQ(Log, (std::vector<std::string>{"A:scrolled(0)", "B:scrolled(-1)"}));
    EXPECT_EQ(Small->IdAt(0), 2);
    EXPECT_EQ(Small->RecordCount(), 2);
    for (TRecordingLink* L : Links) L->Free();
    Links.clear();
    Owner->Free();
    Owner = nullptr;
  }
}

// The ring of record buffers against a double-ended queue: records joining and leaving at both
// ends, rolling on, inserted and erased inside, across the ring's wrap and growth. A slot reused for a record
// shown by id comes back without the edit values it held.
TEST(RecordWindowRing, AgreesWithADequeAndReusesSlotsEmpty) {
  std::mt19937 R(3);
  TRecordWindow W;
  std::deque<std::pair<TRecId, bool>> Model;  // the record, and whether it carries edit values
  TRecId Next = 0;
  for (int Step = 0; Step < 5000; ++Step) {
    switch (R() % 8) {
      case 0:
      case 1:
        W.PushBackId(Next);
        Model.push_back({Next++, false});
        break;
      case 7:  // a full window rolls on: the first record leaves as the next one joins
        if (!Model.empty()) {
          W.RollOnId(Next);
          Model.pop_front();
          Model.push_back({Next++, false});
        }
        break;
      case 2:
        W.PushFrontId(Next);
        Model.push_front({Next++, false});
        break;
      case 3:
        if (!Model.empty()) {
          W.pop_front();
          Model.pop_front();
        }
        break;
      case 4:
        if (!Model.empty()) {
          W.pop_back();
          Model.pop_back();
        }
        break;
      case 5: {
        std::size_t At = R() % (Model.size() + 1);
        TRecordBuffer B;
        B.Id = Next;
        B.Edit.assign(2, TDataValue(String(u"edited")));
        B.InsertBefore = 1;
        W.insert(At, std::move(B));
        Model.insert(Model.begin() + static_cast<std::ptrdiff_t>(At), {Next++, true});
        break;
      }
      case 6:
        if (!Model.empty()) {
          std::size_t At = R() % Model.size();
          W.erase(At);
          Model.erase(Model.begin() + static_cast<std::ptrdiff_t>(At));
        }
        break;
    }
    if (Step % 500 == 250) {  // the window empties now and then, as a Close or a refill does
      W.clear();
      Model.clear();
    }
    ASSERT_EQ(W.size(), Model.size()) << "step " << Step;
    for (std::size_t I = 0; I < Model.size(); ++I) {
      ASSERT_EQ(W[I].Id, Model[I].first) << "step " << Step << " slot " << I;
      ASSERT_EQ(W[I].Edit.size(), Model[I].second ? 2u : 0u) << "step " << Step << " slot " << I;
      ASSERT_EQ(W[I].InsertBefore, Model[I].second ? 1 : -1);
    }
  }
}

// Next on a data set nobody listens to takes a shorter way than a move the links hear: both end
// in the same place with the same flags, through orders, filters, edits and the ends.
TEST(RecordWindowWalk, NextWithNobodyListeningMovesAsAHeardMove) {
  TComponent* Owner = Create<TComponent>(nullptr);
  TMemDataSet* Quiet = nullptr;
  TMemDataSet* Heard = nullptr;
  for (TMemDataSet** D : {&Quiet, &Heard}) {
    *D = Create<TMemDataSet>(Owner);
    (*D)->FieldDefs()->Add(u"ID", ftInteger);
    (*D)->FieldDefs()->Add(u"Name", ftString, 30);
    (*D)->CreateDataSet();
    for (int I = 1; I <= 30; ++I) (*D)->AppendRecord({I, u"Name" + IntToStr(I)});
    (*D)->First();
  }
  Create<TDataSource>(Owner)->SetDataSet(Heard);
  auto State = [](TMemDataSet* D) {
    return std::to_string(D->RecNo()) + (D->Bof() ? " bof" : "") + (D->Eof() ? " eof" : "") + " id " +
           (D->IsEmpty() ? std::string("-") : std::to_string(D->FieldByName(u"ID")->AsInteger())) + " " +
           std::to_string(static_cast<int>(D->State()));
  };
  const std::vector<std::pair<const char*, std::function<void(TMemDataSet*)>>> Steps = {
      {"next", [](TMemDataSet* D) { D->Next(); }},
      {"prior", [](TMemDataSet* D) { D->Prior(); }},
      {"far",
       [](TMemDataSet* D) {
         for (int I = 0; I < 40; ++I) D->Next();
       }},
      {"last", [](TMemDataSet* D) { D->Last(); }},
      {"first", [](TMemDataSet* D) { D->First(); }},
      {"by name", [](TMemDataSet* D) { D->SetIndexFieldNames(u"Name"); }},
      {"filter",
       [](TMemDataSet* D) {
         D->SetFilter(u"ID > 7");
         D->SetFiltered(true);
       }},
      {"edit",
       [](TMemDataSet* D) {
         D->Edit();
         D->FieldByName(u"Name")->SetAsString(u"Name99");
       }},
      {"append",
       [](TMemDataSet* D) {
         D->Append();
         D->FieldByName(u"ID")->SetAsInteger(100);
         D->FieldByName(u"Name")->SetAsString(u"Name0");
       }},
      {"delete", [](TMemDataSet* D) { D->Delete(); }},
  };
  std::mt19937 R(9);
  for (int Round = 0; Round < 300; ++Round) {
    std::size_t K = R() % 3 == 0 ? R() % Steps.size() : 0;  // mostly Next
    Steps[K].second(Quiet);
    Steps[K].second(Heard);
    ASSERT_EQ(State(Quiet), State(Heard)) << "round " << Round << " after " << Steps[K].first;
  }
  Owner->Free();
}
