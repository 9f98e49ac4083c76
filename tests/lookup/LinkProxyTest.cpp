// The edit link proxies: forwarding to the observer a binding attached, answers while nothing
// observes, the other identifier, and that no reference is kept.
#include <functional>

#include "LookupTestUtil.h"
#include "lookup/qvLinkProxy.h"
#include "platform/ui/Edit.h"

using namespace fmx;
using namespace qv;
using namespace lktest;

namespace {

class TRecordingGridLink : public TRecordingEditLink, public virtual IEditGridLinkObserver {
 public:
  TVarRec GetCurrent() override { return TVarRec(int32_t(0)); }
  TObserverGetCurrentEvent GetOnObserverCurrent() override { return nullptr; }
  void SetOnObserverCurrent(const TObserverGetCurrentEvent&) override {}
};

// Every forwarded operation: how to call it, what the recording link notes, and the answer a
// bound proxy gives (the recording link's) - an unbound one answers False.
struct TProxyCall {
  const char* Name;
  std::function<bool(IEditLinkObserver*)> Call;
  const char* Recorded;  // nullptr: a question the recording link does not note
  bool BoundAnswer;
};

const TProxyCall kCalls[] = {
    {"Removed",
     [](IEditLinkObserver* P) {
       P->Removed();
       return false;
     },
     "removed", false},
    {"GetActive", [](IEditLinkObserver* P) { return P->GetActive(); }, nullptr, true},
    {"SetActive",
     [](IEditLinkObserver* P) {
       P->SetActive(false);
       return false;
     },
     "active:0", false},
    {"Update",
     [](IEditLinkObserver* P) {
       P->Update();
       return false;
     },
     "update", false},
    {"Edit", [](IEditLinkObserver* P) { return P->Edit(); }, "edit", true},
    {"Reset",
     [](IEditLinkObserver* P) {
       P->Reset();
       return false;
     },
     "reset", false},
    {"Modified",
     [](IEditLinkObserver* P) {
       P->Modified();
       return false;
     },
     "modified", false},
    {"IsModified", [](IEditLinkObserver* P) { return P->IsModified(); }, nullptr, true},
    {"IsValidChar", [](IEditLinkObserver* P) { return P->IsValidChar(u'x'); }, "valid:x", true},
    {"IsValidCharRefused", [](IEditLinkObserver* P) { return P->IsValidChar(u'!'); }, "valid:!", false},
    {"IsRequired", [](IEditLinkObserver* P) { return P->IsRequired(); }, nullptr, true},
    {"SetIsReadOnly",
     [](IEditLinkObserver* P) {
       P->SetIsReadOnly(true);
       return false;
     },
     "readonly:1", false},
    {"GetIsReadOnly", [](IEditLinkObserver* P) { return P->GetIsReadOnly(); }, nullptr, true},  // after SetIsReadOnly
    {"BeginUpdate",
     [](IEditLinkObserver* P) {
       P->BeginUpdate();
       return false;
     },
     "begin", false},
    {"EndUpdate",
     [](IEditLinkObserver* P) {
       P->EndUpdate();
       return false;
     },
     "end", false},
    {"GetUpdating", [](IEditLinkObserver* P) { return P->GetUpdating(); }, nullptr, true},
    {"GetIsEditing", [](IEditLinkObserver* P) { return P->GetIsEditing(); }, nullptr, true},  // after Edit
};

class LinkProxy : public TLookupTest {
 protected:
  // Runs every call on Proxy; with Link, checks what reached it and the answers; without,
  // checks that nothing answers True.
  void RunTable(IEditLinkObserver* Proxy, TRecordingEditLink* Link) {
    for (const auto& C : kCalls) {
      const size_t Before = Link ? Link->Calls.size() : 0;
      const int32_t Refs = Link ? Link->RefCount() : 0;
      const bool R = C.Call(Proxy);
      if (!Link) {
        EXPECT_FALSE(R) << C.Name;
        continue;
      }
      EXPECT_EQ(R, C.BoundAnswer) << C.Name;
      EXPECT_EQ(Link->RefCount(), Refs) << C.Name << ": the target is released after the call";
      if (C.Recorded) {
        ASSERT_EQ(Link->Calls.size(), Before + 1) << C.Name;
        EXPECT_EQ(Link->Calls.back(), C.Recorded) << C.Name;
      } else {
        EXPECT_EQ(Link->Calls.size(), Before) << C.Name;
      }
    }
  }
};

TEST_F(LinkProxy, UnobservedControlAnswersFalseAndTracks) {
  auto* E = Add<TEdit>(0, 0, 100, 22);
  IPtr<TqvEditLinkProxy> P(new TqvEditLinkProxy(E));
  RunTable(P.Get(), nullptr);
  EXPECT_TRUE(P->GetTrack());
  EXPECT_FALSE(P->FTrack);
  P->SetOnObserverToggle([](const IPtr<IObserver>&, bool) {});
  EXPECT_FALSE(P->GetOnObserverToggle());
}

TEST_F(LinkProxy, ForwardsEveryCallToTheAttachedEditLink) {
  auto* E = Add<TEdit>(0, 0, 100, 22);
  IPtr<TqvEditLinkProxy> P(new TqvEditLinkProxy(E));
  // Bound after the proxy was made: the next call sees it.
  TRecordingEditLink* L = Bind(E);
  RunTable(P.Get(), L);
  // Unbound again: nothing is forwarded.
  E->Observers()->RemoveObserver(TObserverMapping::EditLinkID, IPtr<IInterface>(L));
  L->Calls.clear();
  EXPECT_FALSE(P->Edit());
  P->Modified();
  EXPECT_TRUE(L->Calls.empty());
}

TEST_F(LinkProxy, EachProxyHearsOnlyItsOwnIdentifier) {
  auto* E = Add<TEdit>(0, 0, 100, 22);
  IPtr<TRecordingGridLink> G(new TRecordingGridLink());
  E->Observers()->OnCanObserve = [](int) { return true; };
  E->Observers()->AddObserver(TObserverMapping::EditGridLinkID, IPtr<IInterface>(G.Get()));
  IPtr<TqvEditLinkProxy> EditProxy(new TqvEditLinkProxy(E));
  IPtr<TqvEditGridLinkProxy> GridProxy(new TqvEditGridLinkProxy(E));
  RunTable(EditProxy.Get(), nullptr);  // a grid link is not an edit link
  EXPECT_TRUE(G->Calls.empty());
  RunTable(GridProxy.Get(), G.Get());
  E->Observers()->RemoveObserver(TObserverMapping::EditGridLinkID, IPtr<IInterface>(G.Get()));
  // And an edit link is not a grid link.
  TRecordingEditLink* L = Bind(E);
  RunTable(GridProxy.Get(), nullptr);
  EXPECT_TRUE(L->Calls.empty());
}

TEST_F(LinkProxy, TheComboKeepsOneTrackingProxyOverItself) {
  auto* C = NewCombo();
  auto* P = dynamic_cast<TqvEditLinkProxy*>(C->EditLink().Get());
  ASSERT_NE(P, nullptr);
  EXPECT_EQ(P->Control(), C);
  EXPECT_TRUE(P->FTrack);
  EXPECT_EQ(P->RefCount(), 1);  // only the combo holds it
  {
    IPtr<IEditLinkObserver> Held = C->EditLink();
    EXPECT_EQ(P->RefCount(), 2);
  }
  EXPECT_EQ(P->RefCount(), 1);
  // The proxy is not attached to the combo as an observer: it only reads the combo's own.
  EXPECT_FALSE(C->Observers()->IsObserving(TObserverMapping::EditLinkID));
  TRecordingEditLink* L = Bind(C);
  EXPECT_TRUE(C->EditLink()->Edit());
  EXPECT_EQ(L->Calls, std::vector<std::string>{"edit"});
}

}  // namespace
