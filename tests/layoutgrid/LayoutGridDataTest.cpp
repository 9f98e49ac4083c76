// The grid's data: the bind source and the controller, the registry entry with the manager, the
// record window in window and all-records mode, the record number and count, record operations
// against an in-memory data set and an object bind source.
#include "LayoutGridTest.h"
#include "manager/qvManager.h"
#include "scrollgrid/qvBindControls.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;
using namespace layoutgridtest;

namespace {

class LayoutGridData : public LayoutGridTest {
 protected:
  TProbeGrid* Bound(int Records, TqvPaintEfficiency Mode = qvpeDefault) {
    NewData(Records);
    auto* G = NewGrid(300, 300);
    G->PaintOptions()->SetPaintEfficiency(Mode);
    G->SetBindSource(Source);
    return G;
  }
  static int32_t RegisteredFor(TqvLayoutGrid* G, TComponent* DataSet) {
    auto M = TqvManager::GridDataSets();
    auto It = M.find(G);
    return It == M.end() ? 0 : (It->second == DataSet ? 1 : -1);
  }
};

TEST_F(LayoutGridData, BindingADataSetActivatesTheGridAndRegistersIt) {
  TProbeGrid* G = Bound(10);
  EXPECT_TRUE(G->IsDataActive());
  EXPECT_TRUE(G->IsDataSet());
  EXPECT_EQ(G->Controller()->DataSource(), Source);
  EXPECT_EQ(G->DataLink()->DataSource(), Source->DataSource());
  EXPECT_EQ(G->DataLink()->BufferCount(), 3);  // one record per cell
  EXPECT_EQ(G->RecordCount(), 10);
  EXPECT_EQ(G->recNo(), 1);
  EXPECT_EQ(RegisteredFor(G, Data), 1);
  EXPECT_TRUE(Peer(G).LastControllerActive());
  EXPECT_EQ(G->LinkActiveValues.back(), true);
  EXPECT_TRUE(G->RecordPanel()->Visible());

  // The same source again: nothing.
  int Calls = G->LinkActiveCalls;
  G->SetBindSource(Source);
  EXPECT_EQ(G->LinkActiveCalls, Calls);
  // The controller reporting an active source again: no second activation.
  G->OnActiveChanged(Source);
  G->OnActiveChanged(Source);
  EXPECT_EQ(G->LinkActiveCalls, Calls);
}

TEST_F(LayoutGridData, ClosingAndOpeningTheDataSetLeavesAndReentersTheRegistry) {
  TProbeGrid* G = Bound(5);
  int Calls = G->LinkActiveCalls;
  Data->Close();
  EXPECT_EQ(RegisteredFor(G, Data), 0);
  EXPECT_FALSE(G->IsDataActive());
  EXPECT_EQ(G->LinkActiveCalls, Calls + 1);
  EXPECT_EQ(G->LinkActiveValues.back(), false);
  EXPECT_FALSE(G->RecordPanel()->Visible());
  EXPECT_EQ(G->RecordCount(), 1);  // closed: one
  G->SetRecNo(4);
  EXPECT_EQ(G->recNo(), 4);  // the stored number while the link is inactive

  Data->Open();
  EXPECT_EQ(RegisteredFor(G, Data), 1);
  EXPECT_TRUE(G->RecordPanel()->Visible());
  EXPECT_EQ(G->LinkActiveCalls, Calls + 2);
  EXPECT_EQ(G->LinkActiveValues.back(), true);
  EXPECT_EQ(G->recNo(), 1);  // the data set's again
  G->SetRecNo(4);
  EXPECT_EQ(G->recNo(), 1);  // storing a number moves nothing
  EXPECT_EQ(Data->RecNo(), 1);

  // The manager's refresh reaches the grid; freeing the grid leaves the registry.
  TqvManager::RefreshGridsForDataSet(Data);
  EXPECT_EQ(G->Refreshes, 1);
  G->Free();
  EXPECT_TRUE(TqvManager::GridDataSets().empty());
}

TEST_F(LayoutGridData, UnbindingDeactivatesAndHidesThePanel) {
  TProbeGrid* G = Bound(5);
  G->SetBindSource(nullptr);
  EXPECT_EQ(G->BindSource(), nullptr);
  EXPECT_EQ(G->Controller()->DataSource(), nullptr);
  EXPECT_EQ(G->DataLink()->DataSource(), nullptr);
  EXPECT_FALSE(G->IsDataActive());
  EXPECT_FALSE(G->RecordPanel()->Visible());
  EXPECT_EQ(G->RelativeActiveRow(), 0);
  EXPECT_EQ(RegisteredFor(G, Data), 0);
  EXPECT_EQ(G->LinkActiveValues.back(), false);
}

TEST_F(LayoutGridData, AFreedBindSourceLeavesTheGrid) {
  TProbeGrid* G = Bound(5);
  Source->Free();
  Source = nullptr;
  EXPECT_EQ(G->BindSource(), nullptr);
  EXPECT_EQ(G->Controller()->DataSource(), nullptr);
  EXPECT_FALSE(G->IsDataActive());
  EXPECT_FALSE(G->RecordPanel()->Visible());
  Data->Next();  // nothing reaches the grid any more
  EXPECT_EQ(G->RelativeActiveRow(), 0);
}

TEST_F(LayoutGridData, TheWindowFollowsTheCurrentRecordAndThePanelSitsOnIt) {
  TProbeGrid* G = Bound(10);
  struct TStep {
    int RecNo, Cell;
  } Steps[] = {{2, 1}, {3, 2}, {4, 2}, {6, 2}, {5, 1}, {3, 0}, {1, 0}, {10, 2}};
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.RecNo);
    Data->MoveBy(S.RecNo - Data->RecNo());
    EXPECT_EQ(G->recNo(), S.RecNo);
    EXPECT_EQ(G->RelativeActiveRow(), S.Cell);
    int32_t Col, Row;
    TRectF Cell = G->GetPanelBounds(S.Cell, Col, Row, pbtInsidePanel);
    EXPECT_EQ(G->RecordPanel()->BoundsRect(), Cell);
    EXPECT_TRUE(G->RecordPanel()->Visible());
  }
  // Each cell shows its buffer slot: the window holds records 8, 9 and 10.
  G->DataLink()->SetActiveRecord(0);
  EXPECT_EQ(Data->FieldByName(u"Id")->AsInteger(), 8);
  G->DataLink()->SetActiveRecord(2);
}

TEST_F(LayoutGridData, RelativeActiveRowIsClamped) {
  auto* Items = Create<TPrototypeBindSource>(Form);
  Items->AddField(u"Title", TGeneratorFieldType::ftString);
  Items->SetRecordCount(5);
  Items->SetActive(true);
  auto* G = NewGrid();
  G->SetBindSource(Items);
  // While a touch scroll runs the record window does not put the cell back at once.
  Peer(G).ScrollingActive() = true;
  struct TCase {
    int32_t Value, Stored;
  } Cases[] = {{1, 1}, {-5, 0}, {2, 2}, {-1, -1}, {3, 2}, {99, 2}, {-1, -1}, {0, 0}};
  for (const TCase& C : Cases) {
    G->SetRelativeActiveRow(C.Value);
    EXPECT_EQ(G->RelativeActiveRow(), C.Stored) << C.Value;
  }
  // Afterwards the panel sits over the current record's cell.
  Peer(G).ScrollingActive() = false;
  Items->SetItemIndex(1);
  EXPECT_EQ(G->RelativeActiveRow(), 1);
  int32_t Col, Row;
  EXPECT_EQ(G->RecordPanel()->BoundsRect(), G->GetPanelBounds(1, Col, Row, pbtInsidePanel));
}

TEST_F(LayoutGridData, RecordOperationsMoveTheDataSet) {
  TProbeGrid* G = Bound(6);
  G->MoveToLastRow();
  EXPECT_EQ(Data->RecNo(), 6);
  G->MoveToNextRow();  // at the end: stays
  EXPECT_EQ(Data->RecNo(), 6);
  G->MoveToPriorRow();
  EXPECT_EQ(Data->RecNo(), 5);
  G->MoveToFirstRow();
  EXPECT_EQ(Data->RecNo(), 1);
  G->MoveToPriorRow();
  EXPECT_EQ(Data->RecNo(), 1);
  G->MoveToNextRow();
  EXPECT_EQ(Data->RecNo(), 2);
  G->DataDeleteRecord();
  EXPECT_EQ(Data->RecordCount(), 5);
  EXPECT_EQ(G->RecordCount(), 5);
}

TEST_F(LayoutGridData, MovingOnFromAnUntouchedInsertCancelsIt) {
  TProbeGrid* G = Bound(4);
  Data->MoveBy(1);
  G->DataInsertRecord();
  ASSERT_EQ(Data->State(), dsInsert);
  EXPECT_TRUE(G->InInsertStateButNotModified());
  EXPECT_FALSE(G->InEditStateAndModified());
  G->MoveToNextRow();
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 4);
  EXPECT_EQ(Data->RecNo(), 2);  // cancelled, not moved on

  // A touched insert is kept and the grid moves on.
  G->DataInsertRecord();
  Data->FieldByName(u"Id")->SetAsInteger(99);
  EXPECT_FALSE(G->InInsertStateButNotModified());
  EXPECT_TRUE(G->InEditStateAndModified());
  G->MoveToNextRow();
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 5);

  // Moving back from an untouched insert cancels it and then moves.
  Data->First();
  Data->MoveBy(2);
  G->DataInsertRecord();
  G->MoveToPriorRow();
  EXPECT_EQ(Data->State(), dsBrowse);
  EXPECT_EQ(Data->RecordCount(), 5);
  EXPECT_EQ(Data->RecNo(), 2);
}

TEST_F(LayoutGridData, AllRecordsModeBuffersEveryRecordAndKeepsTheActiveOneInView) {
  TProbeGrid* G = Bound(10, qvpeLoadAllRecordBuffers);
  EXPECT_TRUE(G->LoadAllRecords());
  EXPECT_EQ(G->DataLink()->BufferCount(), 10);

  Peer(G).TopRecNo() = 9;
  G->UpdateTopRecNo(false);
  EXPECT_EQ(Peer(G).TopRecNo(), 7);       // the last page starts at record 7
  EXPECT_EQ(G->RelativeActiveRow(), -1);  // record 1 is off the page
  EXPECT_FALSE(G->RecInView(1));
  EXPECT_TRUE(G->RecInView(8));
  EXPECT_TRUE(G->RecInView(10));

  Data->MoveBy(1);  // record 2
  Peer(G).TopRecNo() = 9;
  G->UpdateTopRecNo(true);
  EXPECT_EQ(Peer(G).TopRecNo(), 1);
  EXPECT_EQ(G->RelativeActiveRow(), 0);

  Data->MoveBy(5);  // record 7: the page follows it
  EXPECT_EQ(Peer(G).TopRecNo(), 4);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
  EXPECT_TRUE(G->GetPaintBitmap(6)->dirty);
}

TEST_F(LayoutGridData, AnObjectBindSourceDrivesTheGridThroughItsItemIndex) {
  auto* Items = Create<TPrototypeBindSource>(Form);
  Items->AddField(u"Title", TGeneratorFieldType::ftString);
  Items->SetRecordCount(5);
  Items->SetActive(true);
  auto* G = NewGrid();
  G->SetBindSource(Items);
  EXPECT_FALSE(G->IsDataSet());
  EXPECT_TRUE(G->IsDataActive());
  EXPECT_EQ(G->RecordCount(), 5);
  EXPECT_EQ(G->recNo(), 0);  // the item index
  EXPECT_EQ(G->OneBasedRecNo(), 1);
  EXPECT_TRUE(TqvManager::GridDataSets().empty());  // no data set to register

  G->MoveToNextRow();
  EXPECT_EQ(Items->ItemIndex(), 1);
  G->MoveToLastRow();
  EXPECT_EQ(Items->ItemIndex(), 4);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
  G->MoveToFirstRow();
  EXPECT_EQ(Items->ItemIndex(), 0);

  // An untouched new item is dropped by moving on.
  G->DataInsertRecord();
  EXPECT_EQ(Items->ItemCount(), 6);
  EXPECT_TRUE(G->InInsertStateButNotModified());
  G->MoveToNextRow();
  EXPECT_EQ(Items->ItemCount(), 5);

  Items->SetActive(false);
  EXPECT_FALSE(G->IsDataActive());
  EXPECT_EQ(G->LinkActiveValues.back(), false);
  Items->SetActive(true);
  EXPECT_EQ(G->LinkActiveValues.back(), true);
}

TEST_F(LayoutGridData, ObjectBindSourceInAllRecordsModeCountsRecordsFromOne) {
  auto* Items = Create<TPrototypeBindSource>(Form);
  Items->AddField(u"Title", TGeneratorFieldType::ftString);
  Items->SetRecordCount(10);
  Items->SetActive(true);
  auto* G = NewGrid();
  G->PaintOptions()->SetPaintEfficiency(qvpeLoadAllRecordBuffers);
  G->SetBindSource(Items);
  // The first item is on the page, in cell 0.
  G->UpdateTopRecNo(true);
  EXPECT_EQ(Peer(G).TopRecNo(), 0);
  EXPECT_EQ(G->RelativeActiveRow(), 0);
  EXPECT_TRUE(G->RecInView(G->OneBasedRecNo()));
  Items->SetItemIndex(9);
  G->UpdateTopRecNo(true);
  EXPECT_EQ(Peer(G).TopRecNo(), 7);
  EXPECT_EQ(G->RelativeActiveRow(), 2);
}

// A style book with the extra style of the indicator images: a browse image with its icon, and an
// edit image given by the test.
class LayoutGridIndicator : public LayoutGridData {
 protected:
  void UseExtraStyle(bool EditHasIcon) {
    auto* Book = Create<TStyleBook>(Form);
    std::string Edit =
        EditHasIcon ? "      object TRectangle\n        Width = 6\n        Height = 13\n      end\n" : "";
    Book->LoadFromText(S(std::string("object TStyleContainer\n"
                                     "  object TLayout\n"
                                     "    StyleName = 'qvdatagridextrastyle'\n"
                                     "    object TLayout\n"
                                     "      StyleName = 'indicatorbrowse'\n"
                                     "      object TRectangle\n"
                                     "        Width = 10\n"
                                     "        Height = 10\n"
                                     "      end\n"
                                     "    end\n"
                                     "    object TLayout\n"
                                     "      StyleName = 'indicatoredit'\n") +
                         Edit + "    end\n  end\nend\n"));
    Form->SetStyleBook(Book);
  }
};

TEST_F(LayoutGridIndicator, EditingSwapsTheIconOnlyWhenTheStyleHasOne) {
  UseExtraStyle(false);
  TProbeGrid* G = Bound(3);
  TControl* Browse = Peer(G).ImageForIndicator();
  ASSERT_NE(Browse, nullptr);
  EXPECT_FLOAT_EQ(Browse->Width(), 10);
  EXPECT_TRUE(Browse->Visible());
  Data->Edit();  // no edit icon in the style: the browse icon stays
  EXPECT_EQ(Peer(G).ImageForIndicator(), Browse);
  Data->Cancel();
  EXPECT_FLOAT_EQ(Peer(G).ImageForIndicator()->Width(), 10);
}

TEST_F(LayoutGridIndicator, EditingShowsTheEditIcon) {
  UseExtraStyle(true);
  TProbeGrid* G = Bound(3);
  Data->Edit();
  ASSERT_NE(Peer(G).ImageForIndicator(), nullptr);
  EXPECT_FLOAT_EQ(Peer(G).ImageForIndicator()->Width(), 6);
  Data->Cancel();
  EXPECT_FLOAT_EQ(Peer(G).ImageForIndicator()->Width(), 10);
  EXPECT_FALSE(Peer(G).ImageForIndicator()->Stored());
}

}  // namespace
