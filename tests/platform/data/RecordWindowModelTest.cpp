// The record window under long runs of mixed operations, checked against a plain model of the
// visible records: after every step the data set's window holds consecutive records and is as
// full as the records allow, each link's window lies inside it around the active record, and
// every scroll report equals how far that link's first record really moved.
#include <algorithm>
#include <random>

#include "DataFixture.h"

using namespace datatest;

namespace {

// Keeps every distance the data set reports to this link, so a step can check that one move
// brought exactly one report of the right size.
class TDistanceLink : public TDataLink {
 public:
  std::vector<int> Scrolls;

 protected:
  void DataSetScrolled(int Distance) override { Scrolls.push_back(Distance); }
};

class RecordWindowModel : public DataFixture {
 protected:
  // A new record goes before the current one on Insert and at the end on Append, as the data set
  // stores it.
  std::vector<int> Phys;  // the IDs in storage order
  bool Descending = false;
  bool Filtered = false;
  std::vector<TDistanceLink*> Owned;

  // Owned is emptied after each seed, so links are left here only when an assertion ended a seed
  // early.
  void TearDown() override {
    for (TDistanceLink* L : Owned) L->Free();
    DataFixture::TearDown();
  }
  // Builds the visible order from Phys: the same filter as the data set's OnFilterRecord, then a
  // reversed sort by ID when the order is descending, e.g. {3,1,5} gives {5,3,1}.
  std::vector<int> View() const {
    std::vector<int> V;
    std::copy_if(Phys.begin(), Phys.end(), std::back_inserter(V), [this](int Id) { return !Filtered || Id % 4 != 1; });
    if (Descending) std::sort(V.rbegin(), V.rend());
    return V;
  }
  // Answers -1 for an ID that is not visible, which callers use for "no record".
  static int PosOf(const std::vector<int>& V, int Id) {
    auto It = std::find(V.begin(), V.end(), Id);
    return It == V.end() ? -1 : static_cast<int>(It - V.begin());
  }
  // Reads another buffered slot by making it active for a moment; restoring Saved keeps the data
  // set's current record as it was.
  int SlotId(int Slot) {
    int Saved = DS->ActiveRecord();
    TDataSetTestPeer::SetActiveRecord(DS, Slot);
    int Id = DS->FieldByName(u"ID")->AsInteger();
    TDataSetTestPeer::SetActiveRecord(DS, Saved);
    return Id;
  }
  TDistanceLink* AddLink(int BufferCount) {
    auto* L = Create<TDistanceLink>();
    L->SetBufferCount(BufferCount);
    L->SetDataSource(Src);
    Owned.push_back(L);
    return L;
  }
};

}  // namespace

TEST_F(RecordWindowModel, MixedOperationsKeepEveryWindowConsistent) {
  for (unsigned Seed = 1; Seed <= 12; ++Seed) {
    SCOPED_TRACE("seed " + std::to_string(Seed));
    std::mt19937 R(Seed);
    // Between 0 and 24 records, so empty data sets are covered too.
    MakeDataSet(static_cast<int>(R() % 25));
    Phys.clear();
    // The model assumes MakeDataSet stores IDs 1..N in that order.
    for (int I = 1; I <= DS->RecordCount(); ++I) Phys.push_back(I);
    int NextId = DS->RecordCount() + 1;
    Descending = Filtered = false;
    DS->SetOnFilterRecord([](TDataSet* D, bool& Accept) { Accept = D->FieldByName(u"ID")->AsInteger() % 4 != 1; });
    AddLink(1 + static_cast<int>(R() % 8));
    for (int Step = 0; Step < 600; ++Step) {
      std::vector<int> V = View();
      std::vector<int> FirstBefore;
      for (TDistanceLink* L : Owned) {
        L->Scrolls.clear();
        // Where each link's first record sat in the view before the step, or -1 when there are no
        // records; a scroll report must equal its change.
        FirstBefore.push_back(V.empty() ? -1 : PosOf(V, SlotId(L->FirstRecord())));
      }
      int Before = V.empty() ? -1 : PosOf(V, CurId());
      int Expect = Before;
      int Moved = 0;
      bool Scroll = false;
      std::string Op;
      switch (R() % 12) {
        case 0:
        case 1:
        case 2: {
          int D = static_cast<int>(R() % 25) - 12;
          Op = "MoveBy(" + std::to_string(D) + ")";
          Moved = DS->MoveBy(D);
          Scroll = true;
          // For example, Before 3 and D -12 clamp to 0, so MoveBy must answer -3.
          if (!V.empty()) Expect = std::clamp(Before + D, 0, static_cast<int>(V.size()) - 1);
          EXPECT_EQ(Moved, Expect - Before) << Op;
          break;
        }
        case 3:
          Op = "First";
          DS->First();
          Expect = V.empty() ? -1 : 0;
          break;
        case 4:
          Op = "Last";
          DS->Last();
          Expect = static_cast<int>(V.size()) - 1;
          break;
        case 5: {
          int No = 1 + static_cast<int>(R() % 30);
          Op = "RecNo " + std::to_string(No);
          DS->SetRecNo(No);
          // A record number past the end lands on the last record: No 30 with 10 visible gives
          // position 9.
          if (!V.empty()) Expect = std::min(No, static_cast<int>(V.size())) - 1;
          break;
        }
        case 6: {  // insert before the current record, or append
          bool Append = V.empty() || R() % 2;
          Op = Append ? "Append" : "Insert";
          int Cur = V.empty() ? -1 : CurId();
          // Skips IDs of the form 4k+1, which the filter would hide, so PosOf always finds the new
          // record.
          if (NextId % 4 == 1) ++NextId;  // new records pass the filter
          Append ? DS->Append() : DS->Insert();
          DS->FieldByName(u"ID")->SetAsInteger(NextId);
          DS->Post();
          Phys.insert(Append ? Phys.end() : std::find(Phys.begin(), Phys.end(), Cur), NextId);
          Expect = PosOf(View(), NextId++);
          break;
        }
        case 7: {
          if (V.empty()) break;
          Op = "Delete";
          Phys.erase(std::find(Phys.begin(), Phys.end(), CurId()));
          DS->Delete();
          // The record after the deleted one takes its position, or the new last one when the
          // deleted record was last.
          Expect = std::min(Before, static_cast<int>(View().size()) - 1);
          break;
        }
        case 8: {  // links come, go and change their buffer counts
          Op = "Links";
          // Removal needs at least two links, so Owned is never empty and the modulo never divides
          // by zero.
          std::size_t I = R() % Owned.size();
          if (R() % 3 == 0 && Owned.size() > 1) {
            Owned[I]->Free();
            Owned.erase(Owned.begin() + static_cast<std::ptrdiff_t>(I));
          } else if (R() % 2 && Owned.size() < 4) {
            AddLink(1 + static_cast<int>(R() % 8));
          } else {
            Owned[I]->SetBufferCount(1 + static_cast<int>(R() % 8));
          }
          break;
        }
        case 10: {
          // The ID may never have existed, been deleted or be filtered out; Locate must succeed
          // exactly when it is visible.
          int Id = 1 + static_cast<int>(R() % static_cast<unsigned>(NextId));
          Op = "Locate " + std::to_string(Id);
          EXPECT_EQ(DS->Locate(u"ID", Id, {}), PosOf(V, Id) >= 0);
          if (PosOf(V, Id) >= 0) Expect = PosOf(V, Id);
          break;
        }
        case 11: {  // a filter that hides every fourth record, on and off
          Op = "Filter";
          Filtered = !Filtered;
          DS->SetFiltered(Filtered);
          Expect = View().empty() ? -1 : 0;
          break;
        }
        case 9: {
          Op = "Order";
          Descending = !Descending;
          DS->SetIndexFieldNames(Descending ? u"ID:D" : u"");
          if (!V.empty()) Expect = PosOf(View(), CurId());
          break;
        }
      }
      SCOPED_TRACE("step " + std::to_string(Step) + " " + Op);
      V = View();
      const int N = static_cast<int>(V.size());
      int MaxLink = 1;
      for (TDistanceLink* L : Owned) MaxLink = std::max(MaxLink, L->BufferCount());
      // The data set's window is as large as its largest link, and at least 1.
      ASSERT_EQ(DS->BufferCount(), MaxLink);
      ASSERT_EQ(DS->RecordCount(), N);
      const int Size = DS->BufferedRecordCount();
      ASSERT_EQ(Size, std::min(MaxLink, N));
      if (N == 0) continue;
      const int Top = PosOf(V, SlotId(0));
      ASSERT_GE(Top, 0);
      // The window holds consecutive visible records starting from the one in slot 0.
      for (int S = 0; S < Size; ++S) ASSERT_EQ(SlotId(S), V[static_cast<std::size_t>(Top + S)]) << "slot " << S;
      ASSERT_EQ(DS->RecNo(), PosOf(V, CurId()) + 1);
      ASSERT_EQ(PosOf(V, CurId()), Expect);
      for (std::size_t I = 0; I < Owned.size(); ++I) {
        TDistanceLink* L = Owned[I];
        // A link's window starts inside the data set's buffer count and holds the active
        // record; with fewer records than the data set's window it may reach past the last one.
        const int Count = std::clamp(Size - L->FirstRecord(), 0, L->BufferCount());
        ASSERT_GE(L->FirstRecord(), 0);
        ASSERT_LE(L->FirstRecord(), std::max(0, DS->BufferCount() - L->BufferCount()));
        ASSERT_EQ(L->RecordCount(), Count);
        ASSERT_GE(L->ActiveRecord(), 0);
        ASSERT_LT(L->ActiveRecord(), Count);
        // Only a MoveBy that moved is checked, and only for links that existed before the step,
        // since a link added during the step has no entry in FirstBefore.
        if (Scroll && Moved != 0 && I < FirstBefore.size() && FirstBefore[I] >= 0) {
          ASSERT_EQ(L->Scrolls.size(), 1u);
          EXPECT_EQ(L->Scrolls[0], PosOf(V, SlotId(L->FirstRecord())) - FirstBefore[I]);
        }
      }
    }
    // Each seed builds a new data set, so its links and owner are freed here; Owner is nulled and
    // Links cleared so that nothing refers to the freed objects.
    for (TDistanceLink* L : Owned) L->Free();
    Owned.clear();
    Owner->Free();
    Owner = nullptr;
    Links.clear();
  }
}
