// The objects style trees are made of: shapes (TShape, TRectangle), text (TText), bitmap parts
// (TStyleObject) and holders of a brush or a font (TBrushObject, TFontObject). More shapes live
// beside them in their own files.
#pragma once

#include "platform/rtl/Units.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"

namespace fmx {

// A control that paints a filled and stroked outline.
class TShape : public TControl {
  QV_CLASS(TShape, TControl)
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  TBrush* Fill() const { return FFill; }
  void SetFill(TBrush* Value) { FFill->Assign(Value); }
  TStrokeBrush* Stroke() const { return FStroke; }
  void SetStroke(TStrokeBrush* Value) { FStroke->Assign(Value); }
  // The local rectangle less half the stroke on each side (the stroke is centred on the edge).
  TRectF GetShapeRect() const;

 protected:
  virtual void FillChanged(TObject* Sender);
  virtual void StrokeChanged(TObject* Sender);

 private:
  TOwned<TBrush> FFill;
  TOwned<TStrokeBrush> FStroke;
};

class TRectangle : public TShape {
  QV_CLASS(TRectangle, TShape)
  explicit TRectangle(TComponent* AOwner);
  float XRadius() const { return FXRadius; }
  void SetXRadius(float Value);
  float YRadius() const { return FYRadius; }
  void SetYRadius(float Value);
  TCorners Corners() const { return FCorners; }
  void SetCorners(TCorners Value);
  TCornerType CornerType() const { return FCornerType; }
  void SetCornerType(TCornerType Value);
  TSides Sides() const { return FSides; }
  void SetSides(TSides Value);

 protected:
  void Paint() override;

 private:
  float FXRadius = 0, FYRadius = 0;
  TCorners FCorners = AllCorners;
  TCornerType FCornerType = TCornerType::Round;
  TSides FSides = AllSides;
};

// A text in its rectangle, shown with its text settings.
class TText : public TControl, public virtual ITextSettings {
  QV_CLASS(TText, TControl)
  explicit TText(TComponent* AOwner);
  ~TText() override;

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  TTextSettings* TextSettings() const { return FTextSettings; }
  void SetTextSettings(TTextSettings* Value) override;
  TFont* Font() const;
  void SetFont(TFont* Value);
  TAlphaColor Color() const;
  void SetColor(TAlphaColor Value);
  TTextAlign HorzTextAlign() const;
  void SetHorzTextAlign(TTextAlign Value);
  TTextAlign VertTextAlign() const;
  void SetVertTextAlign(TTextAlign Value);
  bool WordWrap() const;
  void SetWordWrap(bool Value);
  TTextTrimming Trimming() const;
  void SetTrimming(TTextTrimming Value);
  // With AutoSize the control takes the size of its text.
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  // The size the text takes (within MaxWidth when wrapping; 0: unlimited).
  TSizeF TextSize(float MaxWidth = 0) const;
  TValue GetData() override { return TValue(FText); }
  void SetData(const TValue& Value) override { SetText(Value.ToString()); }

  // ITextSettings
  TTextSettings* GetDefaultTextSettings() override { return FTextSettings; }
  TTextSettings* GetTextSettings() override { return FTextSettings; }
  TTextSettings* GetResultingTextSettings() override { return FTextSettings; }
  TStyledSettings GetStyledSettings() override { return FStyledSettings; }
  void SetStyledSettings(TStyledSettings Value) override { FStyledSettings = Value; }

 protected:
  void Paint() override;

 private:
  void SettingsChanged(TObject* Sender);
  void AdjustSize();
  String FText;
  TOwned<TTextSettings> FTextSettings;
  TStyledSettings FStyledSettings;
  bool FAutoSize = false;
};

// A source-lookup link: the rectangle of the style's bitmap that one scale uses.
class TBitmapLink : public TCollectionItem {
  QV_CLASS(TBitmapLink, TCollectionItem)
  explicit TBitmapLink(TCollection* ACollection);
  ~TBitmapLink() override;
  float Scale = 1;
  TBounds* SourceRect() const { return FSourceRect; }
  TBounds* CapInsets() const { return FCapInsets; }
  void Assign(TPersistent* Source) override;

 private:
  TOwned<TBounds> FSourceRect;
  TOwned<TBounds> FCapInsets;
};

class TBitmapLinks : public TOwnedCollection {
  QV_CLASS(TBitmapLinks, TOwnedCollection)
  explicit TBitmapLinks(TPersistent* AOwner) : TOwnedCollection(AOwner, TBitmapLink::StaticClass()) {}
  TBitmapLink* Links(int Index) const { return static_cast<TBitmapLink*>(Items(Index)); }
};

// A part of a style painted from a region of a bitmap that the style holds elsewhere (found by
// SourceLookup among the style's objects).
class TStyleObject : public TControl {
  QV_CLASS(TStyleObject, TControl)
  explicit TStyleObject(TComponent* AOwner);
  ~TStyleObject() override;
  const String& SourceLookup() const { return FSourceLookup; }
  void SetSourceLookup(const String& Value);
  TBitmapLinks* SourceLink() const { return FSourceLink; }
  // The bitmap of the object named SourceLookup (its "Bitmap" property), searched from the
  // style's root; null when there is none.
  TBitmap* Source();

 protected:
  void Paint() override;

 private:
  String FSourceLookup;
  TOwned<TBitmapLinks> FSourceLink;
};

// A brush kept in a style under a name ("AlternatingRowBackground", "LineFill").
class TBrushObject : public TFmxObject {
  QV_CLASS(TBrushObject, TFmxObject)
  explicit TBrushObject(TComponent* AOwner);
  ~TBrushObject() override;
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

 private:
  TOwned<TBrush> FBrush;
};

// A font kept in a style under a name.
class TFontObject : public TFmxObject {
  QV_CLASS(TFontObject, TFmxObject)
  explicit TFontObject(TComponent* AOwner);
  ~TFontObject() override;
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

 private:
  TOwned<TFont> FFont;
};

TUnit& Unit_Objects();

}  // namespace fmx
