// Where a control's many children paint, kept between paints so that a paint finds the children
// under its clip by a search rather than by measuring every child.
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Types.h"

namespace fmx {

class TControl;

class TChildPaintIndex {
 public:
  // Fewer children than this are measured on each paint: the index would cost more than it saves.
  static constexpr std::size_t MinChildren = 32;

  bool Valid() const { return FValid; }
  // A child's extent, the children or their order changed.
  void Invalidate() { FValid = false; }
  // Measures Children (painting order) in the parent's space: Extent gives a child's paint extent,
  // false when it cannot be bounded (such a child is always a candidate); invisible children are
  // left out. HasEffect: the parent holds an effect, which paints beyond any extent.
  void Build(const std::vector<TControl*>& Children, const std::function<bool(TControl*, TRectF&)>& Extent,
             bool HasEffect);
  bool HasEffect() const { return FHasEffect; }
  // The union of the visible children's extents (false when one cannot be bounded); Empty when
  // no child is visible.
  bool ChildrenBounds(TRectF& Out, bool& Empty) const {
    Out = FUnion;
    Empty = FEmpty;
    return FAllBounded;
  }
  // The children whose extent may meet Area (parent's space), in painting order. Costs the
  // logarithm of the children plus the ones returned.
  void Query(const TRectF& Area, std::vector<TControl*>& Out) const;

 private:
  struct TEntry {
    TRectF R;
    int Order = 0;
    TControl* C = nullptr;
    bool Bounded = true;
  };
  float Lo(const TRectF& R) const { return FVertical ? R.Top : R.Left; }
  float Hi(const TRectF& R) const { return FVertical ? R.Bottom : R.Right; }
  std::vector<TEntry> FSorted;  // by their start along the axis
  std::vector<TEntry> FAlways;  // unbounded, or far longer than most: tested on every query
  float FMaxSpan = 0;           // the longest extent in FSorted along the axis
  TRectF FUnion;
  bool FEmpty = true;
  bool FAllBounded = true;
  bool FHasEffect = false;
  bool FVertical = true;  // the axis the children spread along the most
  bool FValid = false;
};

}  // namespace fmx
