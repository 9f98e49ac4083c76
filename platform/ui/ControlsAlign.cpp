// The alignment pass: children placed by Align, Margins and the parent's Padding; anchored and
// scaled children follow the parent's change of size.
#include <algorithm>

#include "platform/rtl/Guards.h"
#include "platform/ui/Controls.h"

namespace fmx {

namespace {

using TControlList = std::vector<TControl*>;

// Keeps the children's order, which the stable sort in SortForSide then uses to break ties.
TControlList ControlsAligned(const TControlList& All, TAlignLayout A) {
  TControlList R;
  for (TControl* C : All)
    if (C->Align() == A) R.push_back(C);
  return R;
}

// Controls of one side keep the order of their current positions (child order on ties): the
// first placed is the one nearest to that side.
void SortForSide(TControlList& L, TAlignLayout A) {
  // For Bottom and Right the key is the negated far edge, so the control reaching furthest toward
  // that side sorts first. For example, bottom controls with Y=100,H=20 and Y=50,H=20 get keys
  // -120 and -70, so the first is placed against the bottom edge.
  auto Key = [A](TControl* C) -> float {
    switch (A) {
      case TAlignLayout::Top:
      case TAlignLayout::MostTop:
        return C->Position()->Y();
      case TAlignLayout::Bottom:
      case TAlignLayout::MostBottom:
        return -(C->Position()->Y() + C->Height());
      case TAlignLayout::Left:
      case TAlignLayout::MostLeft:
        return C->Position()->X();
      // Reached by Right and MostRight, the only other values AlignObjects passes in.
      default:
        return -(C->Position()->X() + C->Width());
    }
  };
  std::stable_sort(L.begin(), L.end(), [&](TControl* X, TControl* Y) { return Key(X) < Key(Y); });
}

// Margins wider than the remaining room give a zero size rather than a negative one.
float NonNeg(float V) { return V < 0 ? 0 : V; }

// Places each control of side A against the matching edge of R, stretching it only across that
// side, then shrinks R by its size plus both margins. Later sides and the other alignments
// therefore get only what is left.
void AlignSide(const TControlList& All, TAlignLayout A, TRectF& R) {
  TControlList L = ControlsAligned(All, A);
  SortForSide(L, A);
  for (TControl* C : L) {
    const TRectF& M = C->Margins()->Rect();
    switch (A) {
      case TAlignLayout::Top:
      case TAlignLayout::MostTop:
        // For example, with R=(0,0,200,300), margins of 5 and Height 30, the bounds are
        // (5,5,190,30) and R.Top becomes 0+30+5+5=40.
        C->SetBounds(R.Left + M.Left, R.Top + M.Top, NonNeg(R.Width() - M.Left - M.Right), C->Height());
        R.Top += C->Height() + M.Top + M.Bottom;
        break;
      case TAlignLayout::Bottom:
      case TAlignLayout::MostBottom:
        C->SetBounds(R.Left + M.Left, R.Bottom - M.Bottom - C->Height(), NonNeg(R.Width() - M.Left - M.Right),
                     C->Height());
        R.Bottom -= C->Height() + M.Top + M.Bottom;
        break;
      case TAlignLayout::Left:
      case TAlignLayout::MostLeft:
        C->SetBounds(R.Left + M.Left, R.Top + M.Top, C->Width(), NonNeg(R.Height() - M.Top - M.Bottom));
        R.Left += C->Width() + M.Left + M.Right;
        break;
      default:
        C->SetBounds(R.Right - M.Right - C->Width(), R.Top + M.Top, C->Width(), NonNeg(R.Height() - M.Top - M.Bottom));
        R.Right -= C->Width() + M.Left + M.Right;
        break;
    }
  }
}

// Contents fills the whole parent and ignores padding and side-aligned controls; every other kind
// uses the client rectangle left over by AlignSide. Both are first inset by the control's margins.
void AlignInArea(TControl* C, const TRectF& Client, const TRectF& Whole) {
  const TRectF& M = C->Margins()->Rect();
  TRectF A = C->Align() == TAlignLayout::Contents ? Whole : Client;
  A = {A.Left + M.Left, A.Top + M.Top, A.Right - M.Right, A.Bottom - M.Bottom};
  float AW = NonNeg(A.Width()), AH = NonNeg(A.Height());
  float W = C->Width(), H = C->Height();
  float X = C->Position()->X(), Y = C->Position()->Y();
  switch (C->Align()) {
    case TAlignLayout::Client:
    case TAlignLayout::Contents:
      C->SetBounds(A.Left, A.Top, AW, AH);
      break;
    case TAlignLayout::Center:
      C->SetBounds(A.Left + (AW - W) / 2, A.Top + (AH - H) / 2, W, H);
      break;
    case TAlignLayout::VertCenter:
      C->SetBounds(A.Left, A.Top + (AH - H) / 2, AW, H);
      break;
    case TAlignLayout::HorzCenter:
      C->SetBounds(A.Left + (AW - W) / 2, A.Top, W, AH);
      break;
    case TAlignLayout::Horizontal:
      // Horizontal keeps the control's own Y and height, and Vertical keeps its own X and width.
      C->SetBounds(A.Left, Y, AW, H);
      break;
    case TAlignLayout::Vertical:
      C->SetBounds(X, A.Top, W, AH);
      break;
    case TAlignLayout::Fit:
    case TAlignLayout::FitLeft:
    case TAlignLayout::FitRight: {
      // A zero or negative size gives no aspect ratio, so the control simply fills the area.
      if (W <= 0 || H <= 0) {
        C->SetBounds(A.Left, A.Top, AW, AH);
        break;
      }
      // The smaller ratio makes the whole control fit while keeping its aspect. For example,
      // W=100,H=50 in 200x200 gives K=2 and size 200x100 at A.Top+50; Fit centres X, FitLeft and
      // FitRight push it to a side.
      float K = std::min(AW / W, AH / H);
      float NW = W * K, NH = H * K;
      float NX = C->Align() == TAlignLayout::FitLeft    ? A.Left
                 : C->Align() == TAlignLayout::FitRight ? A.Right - NW
                                                        : A.Left + (AW - NW) / 2;
      C->SetBounds(NX, A.Top + (AH - NH) / 2, NW, NH);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// ALastWidth/ALastHeight hold the parent size of the previous pass and are the base for anchor and
// scale changes. ADisableAlign blocks the pass.
void AlignObjects(TFmxObject* AParent, TBounds* APadding, float AParentWidth, float AParentHeight, float& ALastWidth,
                  float& ALastHeight, bool& ADisableAlign) {
  if (ADisableAlign || !AParent) return;
  // With no children only the size is recorded, so the next pass measures its change from here.
  if (AParent->ChildrenCount() == 0) {
    ALastWidth = AParentWidth;
    ALastHeight = AParentHeight;
    return;
  }
  // ADisableAlign stays true until the call returns, so the SetBounds calls below cannot start a
  // nested pass on the same flag.
  TRestore Reset(ADisableAlign, true);

  // Hidden children are left out, except while designing.
  bool Designing = AParent->IsDesigning();
  TControlList All;
  for (TFmxObject* O : AParent->Children())
    if (auto* C = dynamic_cast<TControl*>(O); C && (C->Visible() || Designing)) All.push_back(C);

  // Children without alignment follow the parent's change of size by their anchors; Scale
  // children grow and shrink with it.
  float DW = AParentWidth - ALastWidth, DH = AParentHeight - ALastHeight;
  // DW/DH are the change since the previous pass; with no change the anchor and scale step is
  // skipped.
  if (DW != 0 || DH != 0) {
    for (TControl* C : All) {
      float X = C->Position()->X(), Y = C->Position()->Y(), W = C->Width(), H = C->Height();
      if (C->Align() == TAlignLayout::None) {
        TAnchors A = C->Anchors();
        // A control with the default anchors stays where it is.
        if (A == DefaultAnchors()) continue;
        // Anchored both ways the control stretches, anchored right only it moves, and anchored
        // neither way it moves by half. For example, DW=40 gives X += 20, keeping it centred.
        if (A.Contains(akRight)) {
          if (A.Contains(akLeft)) W += DW;
          else X += DW;
        } else if (!A.Contains(akLeft)) {
          X += DW / 2;
        }
        if (A.Contains(akBottom)) {
          if (A.Contains(akTop)) H += DH;
          else Y += DH;
        } else if (!A.Contains(akTop)) {
          Y += DH / 2;
        }
        C->SetBounds(X, Y, W, H);
      } else if (C->Align() == TAlignLayout::Scale && ALastWidth > 0 && ALastHeight > 0) {
        // For example, a parent going from 200 to 300 wide gives KX=1.5, so X=10,W=40 becomes
        // 15,60.
        float KX = AParentWidth / ALastWidth, KY = AParentHeight / ALastHeight;
        C->SetBounds(X * KX, Y * KY, W * KX, H * KY);
      }
    }
  }

  TRectF Whole(0, 0, AParentWidth, AParentHeight);
  TRectF R = APadding ? APadding->PaddingRect(Whole) : Whole;
  // All Most sides go before the plain ones, so they take the outermost edges. In each group top
  // and bottom come first, so left and right controls fit between them.
  for (TAlignLayout A :
       {TAlignLayout::MostTop, TAlignLayout::MostBottom, TAlignLayout::MostLeft, TAlignLayout::MostRight,
        TAlignLayout::Top, TAlignLayout::Bottom, TAlignLayout::Left, TAlignLayout::Right})
    AlignSide(All, A, R);
  // The alignments not handled above take the room left in R.
  for (TControl* C : All) {
    switch (C->Align()) {
      case TAlignLayout::None:
      case TAlignLayout::Scale:
      case TAlignLayout::Top:
      case TAlignLayout::Bottom:
      case TAlignLayout::Left:
      case TAlignLayout::Right:
      case TAlignLayout::MostTop:
      case TAlignLayout::MostBottom:
      case TAlignLayout::MostLeft:
      case TAlignLayout::MostRight:
        break;
      default:
        AlignInArea(C, R, Whole);
    }
  }
  // Recorded only after a full pass, as the base for the next one.
  ALastWidth = AParentWidth;
  ALastHeight = AParentHeight;
}

}  // namespace fmx
