// Path data: figures of lines and cubic curves, and their text notation.
#include <cmath>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"

namespace fmx {

QV_REGISTER_CLASS(TPathData, [](auto& C) { C.Prop(u"Path", &TPathData::Data, &TPathData::SetData); })

void TPathData::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TPathData*>(Source)) {
    FPoints = S->FPoints;
    FStart = S->FStart;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TPathData::Changed() {
  if (OnChanged) OnChanged(this);
}

void TPathData::MoveTo(const TPointF& P) {
  FPoints.push_back({TPathPointKind::MoveTo, P});
  FStart = P;
  Changed();
}

void TPathData::LineTo(const TPointF& P) {
  FPoints.push_back({TPathPointKind::LineTo, P});
  Changed();
}

void TPathData::CurveTo(const TPointF& C1, const TPointF& C2, const TPointF& EndPoint) {
  FPoints.push_back({TPathPointKind::CurveTo, C1});
  FPoints.push_back({TPathPointKind::CurveTo, C2});
  FPoints.push_back({TPathPointKind::CurveTo, EndPoint});
  Changed();
}

void TPathData::QuadCurveTo(const TPointF& C, const TPointF& EndPoint) {
  TPointF P0 = LastPoint();
  CurveTo(P0 + (C - P0) * (2.0f / 3), EndPoint + (C - EndPoint) * (2.0f / 3), EndPoint);
}

void TPathData::ClosePath() {
  FPoints.push_back({TPathPointKind::Close, FStart});
  Changed();
}

TPointF TPathData::LastPoint() const { return FPoints.empty() ? TPointF() : FPoints.back().Point; }

void TPathData::AddEllipse(const TRectF& R) {
  // four cubic quarter arcs
  const float K = 0.5522847f;
  float CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
  float RX = R.Width() / 2, RY = R.Height() / 2;
  MoveTo({CX + RX, CY});
  CurveTo({CX + RX, CY + RY * K}, {CX + RX * K, CY + RY}, {CX, CY + RY});
  CurveTo({CX - RX * K, CY + RY}, {CX - RX, CY + RY * K}, {CX - RX, CY});
  CurveTo({CX - RX, CY - RY * K}, {CX - RX * K, CY - RY}, {CX, CY - RY});
  CurveTo({CX + RX * K, CY - RY}, {CX + RX, CY - RY * K}, {CX + RX, CY});
  ClosePath();
}

void TPathData::AddRectangle(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners,
                             TCornerType CornerType) {
  float RX = std::min(std::fabs(XRadius), R.Width() / 2), RY = std::min(std::fabs(YRadius), R.Height() / 2);
  if (RX <= 0 || RY <= 0) {
    MoveTo(R.TopLeft());
    LineTo({R.Right, R.Top});
    LineTo(R.BottomRight());
    LineTo({R.Left, R.Bottom});
    ClosePath();
    return;
  }
  const float K = 0.5522847f;
  // One corner: from the point on the first edge to the point on the second, by the corner type.
  auto Corner = [&](TCorner C, TPointF Corn, TPointF From, TPointF To) {
    if (!Corners.Contains(C)) {
      LineTo(Corn);
      LineTo(To);
      return;
    }
    LineTo(From);
    switch (CornerType) {
      case TCornerType::Round:
        CurveTo(From + (Corn - From) * K, To + (Corn - To) * K, To);
        break;
      case TCornerType::Bevel:
        LineTo(To);
        break;
      case TCornerType::InnerRound: {
        TPointF Opp = From + To - Corn;  // the corner of the square opposite to Corn
        CurveTo(From + (Opp - From) * K, To + (Opp - To) * K, To);
        break;
      }
      case TCornerType::InnerLine: {
        TPointF Opp = From + To - Corn;
        LineTo(Corn + (Opp - Corn) * 0.5f);  // a notch towards the inside
        LineTo(To);
        break;
      }
    }
  };
  MoveTo({R.Left + RX, R.Top});
  Corner(TCorner::TopRight, {R.Right, R.Top}, {R.Right - RX, R.Top}, {R.Right, R.Top + RY});
  Corner(TCorner::BottomRight, {R.Right, R.Bottom}, {R.Right, R.Bottom - RY}, {R.Right - RX, R.Bottom});
  Corner(TCorner::BottomLeft, {R.Left, R.Bottom}, {R.Left + RX, R.Bottom}, {R.Left, R.Bottom - RY});
  Corner(TCorner::TopLeft, {R.Left, R.Top}, {R.Left, R.Top + RY}, {R.Left + RX, R.Top});
  ClosePath();
}

void TPathData::Clear() {
  FPoints.clear();
  FStart = {};
  Changed();
}

TRectF TPathData::GetBounds() const {
  if (FPoints.empty()) return {};
  TRectF B{FPoints[0].Point.X, FPoints[0].Point.Y, FPoints[0].Point.X, FPoints[0].Point.Y};
  for (const auto& P : FPoints) {
    B.Left = std::min(B.Left, P.Point.X);
    B.Top = std::min(B.Top, P.Point.Y);
    B.Right = std::max(B.Right, P.Point.X);
    B.Bottom = std::max(B.Bottom, P.Point.Y);
  }
  return B;
}

void TPathData::ApplyMatrix(const TMatrix& M) {
  for (auto& P : FPoints) P.Point = M.Transform(P.Point);
  FStart = M.Transform(FStart);
  Changed();
}

void TPathData::Translate(float DX, float DY) { ApplyMatrix(TMatrix::CreateTranslation(DX, DY)); }
void TPathData::Scale(float SX, float SY) { ApplyMatrix(TMatrix::CreateScaling(SX, SY)); }

void TPathData::FitToRect(const TRectF& R) {
  TRectF B = GetBounds();
  float SX = B.Width() > 0 ? R.Width() / B.Width() : 1;
  float SY = B.Height() > 0 ? R.Height() / B.Height() : 1;
  ApplyMatrix(TMatrix::CreateTranslation(-B.Left, -B.Top) * TMatrix::CreateScaling(SX, SY) *
              TMatrix::CreateTranslation(R.Left, R.Top));
}

// --- text notation -------------------------------------------------------------------------------
namespace {
String Num(float V) {
  if (std::fabs(V - std::round(V)) < 1e-6f) return IntToStr(static_cast<int64_t>(std::lround(V)));
  return FloatToStr(V);
}

class TPathParser {
 public:
  explicit TPathParser(const String& S) : FText(S) {}
  void SkipSeparators() {
    while (FPos < FText.size() && (FText[FPos] == u' ' || FText[FPos] == u',' || FText[FPos] == u'\t' ||
                                   FText[FPos] == u'\r' || FText[FPos] == u'\n'))
      ++FPos;
  }
  bool AtEnd() {
    SkipSeparators();
    return FPos >= FText.size();
  }
  bool AtNumber() {
    SkipSeparators();
    if (FPos >= FText.size()) return false;
    Char C = FText[FPos];
    return (C >= u'0' && C <= u'9') || C == u'-' || C == u'+' || C == u'.';
  }
  Char Command() { return FText[FPos++]; }
  float Number() {
    if (!AtNumber()) Fail();
    size_t Start = FPos;
    if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
    bool Dot = false;
    while (FPos < FText.size()) {
      Char C = FText[FPos];
      if (C >= u'0' && C <= u'9') ++FPos;
      else if (C == u'.' && !Dot) {
        Dot = true;
        ++FPos;
      } else if ((C == u'e' || C == u'E') && FPos + 1 < FText.size()) {
        ++FPos;
        if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
      } else break;
    }
    std::string Utf8 = StringToUtf8(FText.substr(Start, FPos - Start));
    char* End = nullptr;
    double V = std::strtod(Utf8.c_str(), &End);
    if (End == Utf8.c_str()) Fail();
    return static_cast<float>(V);
  }
  TPointF Point() {
    float X = Number();
    float Y = Number();
    return {X, Y};
  }
  [[noreturn]] void Fail() { throw EConvertError(FmtS(u"Invalid path data: %s", {FText})); }

 private:
  const String& FText;
  size_t FPos = 0;
};
}  // namespace

String TPathData::Data() const {
  String S;
  auto Add = [&S](const String& Part) {
    if (!S.empty()) S += u' ';
    S += Part;
  };
  for (size_t I = 0; I < FPoints.size(); ++I) {
    const TPathPoint& P = FPoints[I];
    switch (P.Kind) {
      case TPathPointKind::MoveTo:
        Add(u"M " + Num(P.Point.X) + u"," + Num(P.Point.Y));
        break;
      case TPathPointKind::LineTo:
        Add(u"L " + Num(P.Point.X) + u"," + Num(P.Point.Y));
        break;
      case TPathPointKind::CurveTo:
        if (I + 2 < FPoints.size()) {
          const TPointF& B = FPoints[I + 1].Point;
          const TPointF& E = FPoints[I + 2].Point;
          Add(u"C " + Num(P.Point.X) + u"," + Num(P.Point.Y) + u" " + Num(B.X) + u"," + Num(B.Y) + u" " + Num(E.X) +
              u"," + Num(E.Y));
          I += 2;
        }
        break;
      case TPathPointKind::Close:
        Add(u"Z");
        break;
    }
  }
  return S;
}

void TPathData::SetData(const String& Value) {
  // The path is built in place with its change event muted; the former path comes back however
  // the parse ends, and a parse that succeeds takes its result out first.
  std::vector<TPathPoint> Points;
  TPointF Start;
  {
    TRestore Mute(OnChanged, TNotifyEvent());
    TRestore KeepPoints(FPoints, std::vector<TPathPoint>());
    TRestore KeepStart(FStart, TPointF());
    TPathParser P(Value);
    Char Cmd = 0;
    TPointF Cur, LastCtrl;
    bool HaveCtrl = false;
    while (!P.AtEnd()) {
      if (!P.AtNumber()) Cmd = P.Command();
      else if (Cmd == 0) P.Fail();
      bool Rel = Cmd >= u'a' && Cmd <= u'z';
      TPointF Base = Rel ? Cur : TPointF();
      switch (Cmd) {
        case u'M':
        case u'm':
          Cur = Base + P.Point();
          MoveTo(Cur);
          Cmd = Rel ? u'l' : u'L';  // further pairs are lines
          HaveCtrl = false;
          break;
        case u'L':
        case u'l':
          Cur = Base + P.Point();
          LineTo(Cur);
          HaveCtrl = false;
          break;
        case u'H':
        case u'h':
          Cur = {(Rel ? Cur.X : 0) + P.Number(), Cur.Y};
          LineTo(Cur);
          HaveCtrl = false;
          break;
        case u'V':
        case u'v':
          Cur = {Cur.X, (Rel ? Cur.Y : 0) + P.Number()};
          LineTo(Cur);
          HaveCtrl = false;
          break;
        case u'C':
        case u'c': {
          TPointF C1 = Base + P.Point(), C2 = Base + P.Point(), E = Base + P.Point();
          CurveTo(C1, C2, E);
          LastCtrl = C2;
          HaveCtrl = true;
          Cur = E;
          break;
        }
        case u'S':
        case u's': {
          TPointF C1 = HaveCtrl ? Cur + (Cur - LastCtrl) : Cur;
          TPointF C2 = Base + P.Point(), E = Base + P.Point();
          CurveTo(C1, C2, E);
          LastCtrl = C2;
          HaveCtrl = true;
          Cur = E;
          break;
        }
        case u'Q':
        case u'q': {
          TPointF C = Base + P.Point(), E = Base + P.Point();
          QuadCurveTo(C, E);
          HaveCtrl = false;
          Cur = E;
          break;
        }
        case u'Z':
        case u'z':
          ClosePath();
          Cur = FStart;
          HaveCtrl = false;
          Cmd = 0;
          break;
        default:
          P.Fail();
      }
    }
    Points = std::move(FPoints);
    Start = FStart;
  }
  FPoints = std::move(Points);
  FStart = Start;
  Changed();
}

}  // namespace fmx
