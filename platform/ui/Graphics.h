// Graphics of the framework on Cairo: brushes, strokes, fonts and text settings, paths, bitmaps
// with pixel access and PNG files, the canvas that draws into a bitmap, and the canvas manager
// with its measuring canvas. Text is measured and drawn through the text measurer
// (TextLayout.h): Pango by default, a fixed-metric one in tests.
#pragma once

#include <memory>

#include "platform/rtl/Classes.h"
#include "platform/rtl/ComponentRef.h"
#include "platform/rtl/Units.h"
#include "platform/ui/Types.h"
#include "platform/ui/UITypes.h"

namespace fmx {

class TBitmap;
class TCanvas;
class TStream;

// Sub-objects of brushes, fonts and text settings are freed by their destructors, so these
// classes can also live as plain values (saved canvas states).
// ---------------------------------------------------------------------------------------------
// Gradients: colour stops along a line (linear) or from the centre out (radial). The line runs
// from StartPosition to StopPosition in units of the filled rectangle (0,0 top-left, 1,1
// bottom-right); by default from top to bottom.
class TGradientPoint : public TCollectionItem {
  QV_CLASS(TGradientPoint, TCollectionItem)
  explicit TGradientPoint(TCollection* ACollection) : TCollectionItem(ACollection) {}
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value);
  float Offset() const { return FOffset; }
  void SetOffset(float Value);
  void Assign(TPersistent* Source) override;

 private:
  TAlphaColor FColor = 0;
  float FOffset = 0;
};

class TGradientPoints : public TCollection {
  QV_CLASS(TGradientPoints, TCollection)
  explicit TGradientPoints(TPersistent* AOwner);
  TGradientPoint* Points(int Index) const;
  TPersistent* GetOwner() const override { return FOwner; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TPersistent* FOwner;
};

class TGradient : public TPersistent {
  QV_CLASS(TGradient, TPersistent)
  TGradient();
  ~TGradient() override;
  void Assign(TPersistent* Source) override;
  TGradientPoints* Points() const { return FPoints; }
  TGradientStyle Style() const { return FStyle; }
  void SetStyle(TGradientStyle Value);
  TPointF StartPosition() const { return FStartPosition; }
  void SetStartPosition(const TPointF& Value);
  TPointF StopPosition() const { return FStopPosition; }
  void SetStopPosition(const TPointF& Value);
  // The colour at Offset (0 .. 1) between the stops.
  TAlphaColor InterpolateColor(float Offset) const;
  // Replaces the stops with a two-colour ramp.
  void SetColors(TAlphaColor Start, TAlphaColor Stop);
  TNotifyEvent OnChanged;
  void Change();

 private:
  TOwned<TGradientPoints> FPoints;
  TGradientStyle FStyle = TGradientStyle::Linear;
  TPointF FStartPosition{0, 0};
  TPointF FStopPosition{0, 1};
  int FLock = 0;
};

// A bitmap that a brush of kind Bitmap paints with.
class TBrushBitmap : public TPersistent {
  QV_CLASS(TBrushBitmap, TPersistent)
  TBrushBitmap();
  ~TBrushBitmap() override;
  void Assign(TPersistent* Source) override;
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);  // copies
  TWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TWrapMode Value);
  TNotifyEvent OnChanged;

 private:
  TOwned<TBitmap> FBitmap;
  TWrapMode FWrapMode = TWrapMode::Tile;
};

// ---------------------------------------------------------------------------------------------
// The paint of fills: none, a solid colour, a gradient or a bitmap. OnChanged fires on every
// change, also of the gradient and the bitmap.
class TBrush : public TPersistent {
  QV_CLASS(TBrush, TPersistent)
  TBrush(TBrushKind ADefaultKind = TBrushKind::Solid, TAlphaColor ADefaultColor = TAlphaColors::Black);
  ~TBrush() override;
  void Assign(TPersistent* Source) override;
  // Assign from a brush known to be one (canvas states copy brushes many times a frame).
  void AssignBrush(const TBrush& Source);

  TBrushKind Kind() const { return FKind; }
  void SetKind(TBrushKind Value);
  TAlphaColor Color() const { return FColor; }
  void SetColor(TAlphaColor Value);
  TGradient* Gradient() const;          // made on first use
  void SetGradient(TGradient* Value);   // copies
  TBrushBitmap* Bitmap() const;         // made on first use
  void SetBitmap(TBrushBitmap* Value);  // copies
  bool HasGradient() const { return FGradient != nullptr; }
  bool HasBitmap() const { return FBitmap != nullptr; }
  TBrushKind DefaultKind() const { return FDefaultKind; }
  void SetDefaultKind(TBrushKind Value) { FDefaultKind = Value; }
  TAlphaColor DefaultColor() const { return FDefaultColor; }
  void SetDefaultColor(TAlphaColor Value) { FDefaultColor = Value; }
  bool IsKindStored() const { return FKind != FDefaultKind; }
  bool IsColorStored() const { return FColor != FDefaultColor; }
  bool IsGradientStored() const { return FKind == TBrushKind::Gradient; }
  bool IsBitmapStored() const { return FKind == TBrushKind::Bitmap; }

  TNotifyEvent OnChanged;
  TNotifyEvent OnGradientChanged;

 protected:
  virtual void DoChanged();
  void ChildChanged(TObject* Sender);

 private:
  TBrushKind FKind;
  TAlphaColor FColor;
  TBrushKind FDefaultKind;
  TAlphaColor FDefaultColor;
  mutable TOwned<TGradient> FGradient;   // made on first use
  mutable TOwned<TBrushBitmap> FBitmap;  // made on first use
};

// The paint of lines: a brush with a thickness, caps, joins and a dash pattern.
class TStrokeBrush : public TBrush {
  QV_CLASS(TStrokeBrush, TBrush)
  TStrokeBrush(TBrushKind ADefaultKind = TBrushKind::Solid, TAlphaColor ADefaultColor = TAlphaColors::Black);
  void Assign(TPersistent* Source) override;
  void AssignStroke(const TStrokeBrush& Source);

  float Thickness() const { return FThickness; }
  void SetThickness(float Value);
  TStrokeCap Cap() const { return FCap; }
  void SetCap(TStrokeCap Value);
  TStrokeJoin Join() const { return FJoin; }
  void SetJoin(TStrokeJoin Value);
  TStrokeDash Dash() const { return FDash; }
  void SetDash(TStrokeDash Value);
  // The dash pattern in multiples of the thickness (Custom dash); others give their own pattern.
  const std::vector<float>& DashArray() const { return FDashArray; }
  void SetCustomDash(const std::vector<float>& Dash, float Offset);
  float DashOffset() const { return FDashOffset; }

 private:
  float FThickness = 1;
  TStrokeCap FCap = TStrokeCap::Flat;
  TStrokeJoin FJoin = TStrokeJoin::Miter;
  TStrokeDash FDash = TStrokeDash::Solid;
  std::vector<float> FDashArray;
  float FDashOffset = 0;
};

// ---------------------------------------------------------------------------------------------
// A font: family, size (in logical pixels) and style. OnChanged fires on every change.
class TFont : public TPersistent {
  QV_CLASS(TFont, TPersistent)
  TFont();
  void Assign(TPersistent* Source) override;
  void AssignFont(const TFont& Source);
  bool Equals(const TObject* Obj) const override;

  const String& Family() const { return FFamily; }
  void SetFamily(const String& Value);
  float Size() const { return FSize; }
  void SetSize(float Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  bool IsFamilyStored() const { return FFamily != DefaultFamily(); }
  bool IsSizeStored() const { return FSize != DefaultSize(); }
  void SetSettings(const String& AFamily, float ASize, TFontStyles AStyle);

  static String DefaultFamily();  // "DejaVu Sans", the family the platform ships
  static constexpr float DefaultSize() { return 12; }

  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  String FFamily;
  float FSize = 12;
  TFontStyles FStyle;
};

// Everything about how a control shows text: font, colour, alignment in both directions, word
// wrap and trimming. OnChanged fires once per change (or once per BeginUpdate/EndUpdate).
class TTextSettings : public TPersistent {
  QV_CLASS(TTextSettings, TPersistent)
  explicit TTextSettings(TPersistent* AOwner = nullptr);
  ~TTextSettings() override;
  void Assign(TPersistent* Source) override;
  bool Equals(const TObject* Obj) const override;
  TPersistent* GetOwner() const override { return FOwner; }

  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);  // copies
  TAlphaColor FontColor() const { return FFontColor; }
  void SetFontColor(TAlphaColor Value);
  TTextAlign HorzAlign() const { return FHorzAlign; }
  void SetHorzAlign(TTextAlign Value);
  TTextAlign VertAlign() const { return FVertAlign; }
  void SetVertAlign(TTextAlign Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TTextTrimming Trimming() const { return FTrimming; }
  void SetTrimming(TTextTrimming Value);

  // Takes the current alignments, word wrap and trimming as the values the owner starts with:
  // form files leave out a value equal to them. An owner that starts its settings elsewhere than
  // leading, centred, unwrapped and untrimmed calls it once in its constructor.
  void TakeAsInitial();

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TNotifyEvent OnChanged;

 protected:
  void Change();

 private:
  struct TInitial {
    TTextAlign HorzAlign = TTextAlign::Leading;
    TTextAlign VertAlign = TTextAlign::Center;
    bool WordWrap = false;
    TTextTrimming Trimming = TTextTrimming::None;
  };
  TInitial FInitial;
  TPersistent* FOwner;
  TOwned<TFont> FFont;
  TAlphaColor FFontColor = TAlphaColors::Black;
  TTextAlign FHorzAlign = TTextAlign::Leading;
  TTextAlign FVertAlign = TTextAlign::Center;
  bool FWordWrap = false;
  TTextTrimming FTrimming = TTextTrimming::None;
  int FUpdateCount = 0;
  bool FChanged = false;
};

// ---------------------------------------------------------------------------------------------
// A path of lines and curves, as shapes and style objects describe outlines. Data is the path as
// text in the usual path notation (M, L, H, V, C, S, Q, Z; lower case relative).
enum class TPathPointKind { MoveTo, LineTo, CurveTo, Close };

struct TPathPoint {
  TPathPointKind Kind;
  TPointF Point;
};

class TPathData : public TPersistent {
  QV_CLASS(TPathData, TPersistent)
  TPathData() = default;
  void Assign(TPersistent* Source) override;

  void MoveTo(const TPointF& P);
  void LineTo(const TPointF& P);
  // A cubic curve through two control points to EndPoint (three points in the list).
  void CurveTo(const TPointF& C1, const TPointF& C2, const TPointF& EndPoint);
  void QuadCurveTo(const TPointF& C, const TPointF& EndPoint);
  void ClosePath();
  void AddEllipse(const TRectF& R);
  void AddRectangle(const TRectF& R, float XRadius = 0, float YRadius = 0, const TCorners& Corners = AllCorners,
                    TCornerType CornerType = TCornerType::Round);
  void Clear();
  bool IsEmpty() const { return FPoints.empty(); }
  int Count() const { return static_cast<int>(FPoints.size()); }
  const std::vector<TPathPoint>& Points() const { return FPoints; }
  TPointF LastPoint() const;
  // Bounds of all points (control points included).
  TRectF GetBounds() const;
  void Translate(float DX, float DY);
  void Scale(float SX, float SY);
  // Scales and moves the path so that its bounds fill R.
  void FitToRect(const TRectF& R);
  void ApplyMatrix(const TMatrix& M);

  // Raises EConvertError "Invalid path data: %s" on text it cannot read.
  String Data() const;
  void SetData(const String& Value);
  TNotifyEvent OnChanged;

 private:
  void Changed();
  std::vector<TPathPoint> FPoints;
  TPointF FStart;  // the start of the current figure
};

// ---------------------------------------------------------------------------------------------
// Pixel access to a mapped bitmap. Data holds 32-bit premultiplied ARGB words (native byte
// order), row after row, Pitch bytes apart; GetPixel and SetPixel convert to and from plain
// (not premultiplied) TAlphaColor.
enum class TMapAccess { Read, Write, ReadWrite };

struct TBitmapData {
  void* Data = nullptr;
  int Pitch = 0;
  int Width = 0;
  int Height = 0;
  TMapAccess Access = TMapAccess::Read;
  uint32_t* GetScanline(int Y) const { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(Data) + Y * Pitch); }
  TAlphaColor GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TAlphaColor Color);
};

// Premultiplied ARGB word <-> plain colour.
uint32_t PremultiplyAlpha(TAlphaColor C);
TAlphaColor UnpremultiplyAlpha(uint32_t P);

// ---------------------------------------------------------------------------------------------
// A bitmap in device pixels (32-bit ARGB), with a canvas that draws into it. BitmapScale tells
// how many device pixels stand for one logical unit (it does not change how its canvas draws:
// a bitmap's canvas draws in pixels).
class TBitmap : public TPersistent, public virtual IStreamPersist {
  QV_CLASS(TBitmap, TPersistent)
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  // Another bitmap's pixels, or what a streamable source (a blob field) gives as PNG data;
  // null empties the bitmap.
  void Assign(TPersistent* Source) override;
  // Bitmaps belong to their owners: no reference counting.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Raises EArgumentOutOfRangeException for negative sizes; keeps nothing of the old contents.
  void SetSize(int AWidth, int AHeight);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  TRectF BoundsF() const { return {0, 0, static_cast<float>(FWidth), static_cast<float>(FHeight)}; }
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
  float BitmapScale() const { return FBitmapScale; }
  void SetBitmapScale(float Value);

  TCanvas* Canvas();
  bool HandleAllocated() const { return FCanvas != nullptr; }

  void Clear(TAlphaColor Color);
  void ClearRect(const TRectF& R, TAlphaColor Color = 0);
  // Opens the pixels for direct access; false on an empty bitmap or while mapped already.
  bool Map(TMapAccess Access, TBitmapData& Data);
  void Unmap(TBitmapData& Data);
  // One pixel as a plain colour (0 outside the bitmap).
  TAlphaColor GetPixel(int X, int Y) const;
  // Copies Source's pixels in SrcRect to (X, Y), replacing what is there.
  void CopyFromBitmap(const TBitmap* Source, const TRect& SrcRect, int X, int Y);

  // PNG files and streams. Loading raises EInOutError "Cannot load bitmap from %s" (files) or
  // EReadError (streams) on data that is not a PNG image; a stream with nothing left to read
  // empties the bitmap.
  void SaveToFile(const String& FileName) const;
  void LoadFromFile(const String& FileName);
  void SaveToStream(TStream* Stream) const override;
  void LoadFromStream(TStream* Stream) override;
  bool EqualsBitmap(const TBitmap* Other) const;
  // Form files hold the pixels as PNG data under "PNG" (image controls and their clones carry
  // their pictures this way); an empty bitmap writes nothing.
  void DefineProperties(TFiler* Filer) override;

  TNotifyEvent OnChange;

  // The Cairo image surface behind the pixels (null while empty); for the graphics layer only.
  void* NativeSurface() const { return FSurface; }
  // Tells the bitmap that its pixels were changed outside the canvas.
  void BitmapChanged();

 private:
  friend class TCanvas;
  void FreeSurface();
  // Takes the pixels of a loaded Cairo surface (which it owns from then on).
  void AdoptSurface(void* Surface);
  void* FSurface = nullptr;  // cairo_surface_t*
  int FWidth = 0;
  int FHeight = 0;
  float FBitmapScale = 1;
  TOwned<TCanvas> FCanvas;
  bool FMapped = false;
};

// ---------------------------------------------------------------------------------------------
// A saved state of a canvas: matrix, clip, fill, stroke and font.
class TCanvasSaveState;

// The canvas of a bitmap. Drawing happens between BeginScene and EndScene (nested calls count);
// BeginScene fails on an empty bitmap. Coordinates pass through Matrix and are clipped by the
// clip rectangle; the bitmap's pixels are the device.
class TCanvas : public TObject {
  QV_CLASS(TCanvas, TObject)
  explicit TCanvas(TBitmap* ABitmap);
  ~TCanvas() override;

  TBitmap* Bitmap() const { return FBitmap; }
  int Width() const;
  int Height() const;
  // The device-pixel factor of the target (the bitmap's BitmapScale).
  float Scale() const;

  bool BeginScene();
  void EndScene();
  int BeginSceneCount() const { return FSceneCount; }

  // States are owned by the canvas: RestoreState(S) returns to S and drops every state saved
  // after it; RestoreState() returns to the last one saved.
  TCanvasSaveState* SaveState();
  void RestoreState(TCanvasSaveState* State = nullptr);

  const TMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TMatrix& M) { FMatrix = M; }
  // Applies M before the current matrix (M * Matrix).
  void MultiplyMatrix(const TMatrix& M) { FMatrix = M * FMatrix; }
  // Narrows the clip to R (in current coordinates; rotated rectangles clip to their bounds).
  void IntersectClipRect(const TRectF& R);
  void ResetClipRect();
  // The clip in device pixels; the whole bitmap when nothing clips.
  TRectF ClipRect() const;

  TBrush* Fill() const { return FFill.get(); }
  TStrokeBrush* Stroke() const { return FStroke.get(); }
  TFont* Font() const { return FFont.get(); }

  // Snaps a coordinate or a rectangle to device pixels: Int(v * Scale) / Scale.
  float AlignToPixel(float V) const;
  TRectF AlignToPixel(const TRectF& R) const;

  // Clears the whole bitmap to Color (no clip, no matrix).
  void Clear(TAlphaColor Color);
  // Replaces the pixels of R (current coordinates, clipped) with Color.
  void ClearRect(const TRectF& R, TAlphaColor Color = 0);

  void FillRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                TCornerType CornerType = TCornerType::Round);
  void FillRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                const TBrush* Brush, TCornerType CornerType = TCornerType::Round);
  void FillRect(const TRectF& R, float Opacity) { FillRect(R, 0, 0, AllCorners, Opacity); }
  void FillRect(const TRectF& R, float Opacity, const TBrush* Brush) { FillRect(R, 0, 0, AllCorners, Opacity, Brush); }
  void DrawRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                TCornerType CornerType = TCornerType::Round);
  void DrawRect(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                const TStrokeBrush* Brush, TCornerType CornerType = TCornerType::Round);
  void DrawRect(const TRectF& R, float Opacity) { DrawRect(R, 0, 0, AllCorners, Opacity); }
  // Draws only the given sides (corners rounded only where both their sides are drawn).
  void DrawRectSides(const TRectF& R, float XRadius, float YRadius, const TCorners& Corners, float Opacity,
                     const TSides& Sides, const TStrokeBrush* Brush = nullptr,
                     TCornerType CornerType = TCornerType::Round);
  void DrawLine(const TPointF& P1, const TPointF& P2, float Opacity, const TStrokeBrush* Brush = nullptr);
  void FillPath(const TPathData* Path, float Opacity, const TBrush* Brush = nullptr);
  void DrawPath(const TPathData* Path, float Opacity, const TStrokeBrush* Brush = nullptr);
  void FillEllipse(const TRectF& R, float Opacity, const TBrush* Brush = nullptr);
  void DrawEllipse(const TRectF& R, float Opacity, const TStrokeBrush* Brush = nullptr);

  // Text in the canvas font and the Fill colour, placed in R by the two alignments; lines that
  // do not fit are clipped to R.
  void FillText(const TRectF& R, const String& Text, bool WordWrap, float Opacity, const TFillTextFlags& Flags,
                TTextAlign HAlign, TTextAlign VAlign = TTextAlign::Center);
  // Text as text settings describe it (font, colour, alignments, wrap, trimming).
  void DrawText(const TRectF& R, const String& Text, const TTextSettings* Settings, float Opacity,
                const TFillTextFlags& Flags = {});
  // Narrows R to the rectangle the text takes when placed in R like FillText would.
  void MeasureText(TRectF& R, const String& Text, bool WordWrap, const TFillTextFlags& Flags, TTextAlign HAlign,
                   TTextAlign VAlign = TTextAlign::Center) const;
  float TextWidth(const String& Text) const;
  float TextHeight(const String& Text) const;

  // Draws SrcRect of Bitmap (in its pixels) into DstRect, scaled; HighSpeed samples the nearest
  // pixel, otherwise bilinear.
  void DrawBitmap(const TBitmap* Source, const TRectF& SrcRect, const TRectF& DstRect, float Opacity,
                  bool HighSpeed = false);

 private:
  friend class TBitmap;
  struct TClip {
    bool Active = false;
    TRectF Rect;  // device pixels
  };
  bool Prepare();          // opens a Cairo save level with matrix and clip; false when nothing can draw
  void Finish();           // closes it
  void* FCairo = nullptr;  // cairo_t*
  TBitmap* FBitmap;
  int FSceneCount = 0;
  TMatrix FMatrix;
  TClip FClip;
  std::unique_ptr<TBrush> FFill;
  std::unique_ptr<TStrokeBrush> FStroke;
  std::unique_ptr<TFont> FFont;
  // Saved states: the first FStateCount are in use, the rest are kept for the next saves.
  std::vector<std::unique_ptr<TCanvasSaveState>> FStates;
  size_t FStateCount = 0;
};

class TCanvasSaveState {
 public:
  TMatrix Matrix;
  bool ClipActive = false;
  TRectF ClipRect;
  TBrush Fill;
  TStrokeBrush Stroke;
  TFont Font;
};

// The start-up unit of graphics, timers, animations, effects and platform services.
TUnit& Unit_Graphics();

// ---------------------------------------------------------------------------------------------
// The canvas manager: a measuring canvas (on a 1 x 1 bitmap) for measuring text outside paint,
// and canvases for bitmaps.
class TCanvasManager {
 public:
  static TCanvas* MeasureCanvas();
  static TCanvas* CreateFromBitmap(TBitmap* ABitmap) { return ABitmap ? ABitmap->Canvas() : nullptr; }
  // Frees the measuring canvas (unit finalization and tests).
  static void UnInitialize();
};

}  // namespace fmx
