// More objects that style trees and forms are made of: a line, a path and images (a bitmap, or a
// region of another image's bitmap).
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Objects.h"

namespace fmx {

// Where a line runs in its rectangle: corner to corner, or along one edge.
enum class TLineType { Diagonal, Top, Left, Bottom, Right };
QV_ENUM(TLineType, u"Diagonal", u"Top", u"Left", u"Bottom", u"Right")

class TLine : public TShape {
  QV_CLASS(TLine, TShape)
  explicit TLine(TComponent* AOwner);
  TLineType LineType() const { return FLineType; }
  void SetLineType(TLineType Value);
  // Ends of the line in local coordinates (the stroke centred half a thickness inside an edge).
  void GetLinePoints(TPointF& P1, TPointF& P2) const;

 protected:
  void Paint() override;

 private:
  TLineType FLineType = TLineType::Diagonal;
};

// How a path's outline is placed in the control: as drawn, scaled to fit keeping its shape,
// stretched to fill, or repeated.
enum class TPathWrapMode { Original, Fit, Stretch, Tile };
QV_ENUM(TPathWrapMode, u"Original", u"Fit", u"Stretch", u"Tile")

class TPath : public TShape {
  QV_CLASS(TPath, TShape)
  explicit TPath(TComponent* AOwner);
  ~TPath() override;
  TPathData* Data() const { return FData; }
  using TFmxObject::SetData;
  void SetData(TPathData* Value) { FData->Assign(Value); }
  TPathWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TPathWrapMode Value);
  // The outline as painted: Data placed in the shape rectangle by WrapMode (Tile as Original).
  TPathData* GetPaintPath() const;

 protected:
  void Paint() override;

 private:
  TOwned<TPathData> FData;
  mutable TOwned<TPathData> FPaintPath;
  TPathWrapMode FWrapMode = TPathWrapMode::Stretch;
};

// A bitmap from an image's data value: a bitmap or another object that can give one (a blob
// field's PNG bytes) is assigned, a text names a PNG file, an empty value or text empties it.
// Other values raise EConvertError.
void SetBitmapData(TBitmap* Bitmap, const TValue& Value);

// How an image's bitmap covers the control.
enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };
QV_ENUM(TImageWrapMode, u"Original", u"Fit", u"Stretch", u"Tile", u"Center", u"Place")

class TImage : public TControl {
  QV_CLASS(TImage, TControl)
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* Value);  // copies
  TImageWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TImageWrapMode Value);
  bool DisableInterpolation() const { return FDisableInterpolation; }
  void SetDisableInterpolation(bool Value);
  // Where a bitmap of the given size goes in R under WrapMode (Tile: the first tile).
  static TRectF PlaceBitmap(const TRectF& R, float BW, float BH, TImageWrapMode Mode);
  TValue GetData() override;
  void SetData(const TValue& Value) override;

 protected:
  void Paint() override;
  // The bitmap and its region to paint (a sub-image paints a part of another image's bitmap).
  virtual TBitmap* PaintSource(TRectF& SourceRect);

 private:
  TOwned<TBitmap> FBitmap;
  TImageWrapMode FWrapMode = TImageWrapMode::Fit;
  bool FDisableInterpolation = false;
};

// Paints the region SourceRect of another image's bitmap.
class TSubImage : public TImage {
  QV_CLASS(TSubImage, TImage)
  explicit TSubImage(TComponent* AOwner);
  ~TSubImage() override;
  TImage* Source() const { return FSource; }
  void SetSource(TImage* Value);
  TBounds* SourceRect() const { return FSourceRect; }
  void SetSourceRect(TBounds* Value) { FSourceRect->Assign(Value); }

 protected:
  TBitmap* PaintSource(TRectF& SourceRect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponentRef<TImage> FSource{this};
  TOwned<TBounds> FSourceRect;
};

TUnit& Unit_ObjectsExtra();

}  // namespace fmx
