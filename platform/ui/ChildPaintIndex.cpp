#include "platform/ui/ChildPaintIndex.h"

#include <algorithm>

#include "platform/rtl/Guards.h"
#include "platform/ui/Controls.h"

namespace fmx {

namespace {
// Closed intervals: a child that only touches the area is still a candidate.
bool Meets(const TRectF& A, const TRectF& B) {
  return A.Left <= B.Right && B.Left <= A.Right && A.Top <= B.Bottom && B.Top <= A.Bottom;
}
}  // namespace

void TChildPaintIndex::Build(const std::vector<TControl*>& Children,
                             const std::function<bool(TControl*, TRectF&)>& Extent, bool HasEffect) {
  FSorted.clear();
  FAlways.clear();
  FHasEffect = HasEffect;
  FAllBounded = true;
  FEmpty = true;
  std::vector<TEntry> All;
  All.reserve(Children.size());
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  bool First = true;
  for (std::size_t I = 0; I < Children.size(); ++I) {
    TControl* C = Children[I];
    if (!C->Visible()) continue;
    TEntry E;
    E.Order = static_cast<int>(I);
    E.C = C;
    E.Bounded = Extent(C, E.R);
    FAllBounded = FAllBounded && E.Bounded;
    if (E.Bounded) {
      FUnion = FEmpty ? E.R
                      : TRectF{std::min(FUnion.Left, E.R.Left), std::min(FUnion.Top, E.R.Top),
                               std::max(FUnion.Right, E.R.Right), std::max(FUnion.Bottom, E.R.Bottom)};
      FEmpty = false;
      MinX = First ? E.R.Left : std::min(MinX, E.R.Left);
      MaxX = First ? E.R.Left : std::max(MaxX, E.R.Left);
      MinY = First ? E.R.Top : std::min(MinY, E.R.Top);
      MaxY = First ? E.R.Top : std::max(MaxY, E.R.Top);
      First = false;
    }
    All.push_back(E);
  }
  // Sorted along the axis the children's starts spread over the most (rows: vertical).
  FVertical = MaxY - MinY >= MaxX - MinX;
  std::vector<float> Spans;
  for (const TEntry& E : All)
    if (E.Bounded) Spans.push_back(Hi(E.R) - Lo(E.R));
  float Median = 0;
  if (!Spans.empty()) {
    auto Mid = Spans.begin() + static_cast<std::ptrdiff_t>(Spans.size() / 2);
    std::nth_element(Spans.begin(), Mid, Spans.end());
    Median = *Mid;
  }
  // A few children far longer than the rest (a background, a divider) would widen every search:
  // they are tested on each query instead.
  const float Long = std::max(4 * Median, 64.0f);
  FMaxSpan = 0;
  for (TEntry& E : All) {
    const float Span = Hi(E.R) - Lo(E.R);
    if (!E.Bounded || Span > Long) {
      FAlways.push_back(E);
    } else {
      FMaxSpan = std::max(FMaxSpan, Span);
      FSorted.push_back(E);
    }
  }
  std::stable_sort(FSorted.begin(), FSorted.end(),
                   [this](const TEntry& A, const TEntry& B) { return Lo(A.R) < Lo(B.R); });
  FValid = true;
}

void TChildPaintIndex::Query(const TRectF& Area, std::vector<TControl*>& Out) const {
  QV_ASSERT(FValid, "a child paint index queried after a change");
  std::vector<const TEntry*> Found;
  // An entry meets the area only if it starts before the area's end and no earlier than the
  // longest span before the area's start.
  const float From = Lo(Area) - FMaxSpan, To = Hi(Area);
  auto It =
      std::lower_bound(FSorted.begin(), FSorted.end(), From, [this](const TEntry& E, float V) { return Lo(E.R) < V; });
  for (; It != FSorted.end() && Lo(It->R) <= To; ++It)
    if (Meets(It->R, Area)) Found.push_back(&*It);
  for (const TEntry& E : FAlways)
    if (!E.Bounded || Meets(E.R, Area)) Found.push_back(&E);
  std::sort(Found.begin(), Found.end(), [](const TEntry* A, const TEntry* B) { return A->Order < B->Order; });
  Out.clear();
  Out.reserve(Found.size());
  for (const TEntry* E : Found) Out.push_back(E->C);
}

}  // namespace fmx
