// Plain containers: TLayout (an invisible box that aligns its children), TContent (the content
// child of a scrolling or styled container) and TPanel (a styled box, "panelstyle").
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Controls.h"

namespace fmx {

class TLayout : public TControl {
  QV_CLASS(TLayout, TControl)
  explicit TLayout(TComponent* AOwner);
};

// The content child of a container: holds the container's user children; not stored itself.
class TContent : public TControl {
  QV_CLASS(TContent, TControl)
  explicit TContent(TComponent* AOwner);
  // The size at which the content was last aligned.
  TSizeF LastAlignedSize() const { return FLastAlignedSize; }

 protected:
  void DoRealign() override;
  TRectF GetClipRect() override;

 private:
  TSizeF FLastAlignedSize;
};

class TPanel : public TStyledControl {
  QV_CLASS(TPanel, TStyledControl)
  explicit TPanel(TComponent* AOwner);
  TSizeF GetDefaultSize() const override { return {120, 100}; }
};

TUnit& Unit_Layouts();

}  // namespace fmx
