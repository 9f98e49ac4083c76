// Bitmaps on Cairo image surfaces: size, pixels, copies and PNG files.
#include <cairo.h>

#include <cstring>

#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Graphics.h"

namespace fmx {

namespace {
// Casts the stored opaque surface pointer back to its Cairo type.
cairo_surface_t* Surf(void* P) { return static_cast<cairo_surface_t*>(P); }

// A surface of the bitmap format with Source painted on it (PNG files may come as RGB24).
cairo_surface_t* ToArgb32(cairo_surface_t* Source) {
  // An ARGB32 surface is returned as it is. Any other surface is painted onto a new ARGB32 one
  // with SOURCE, so pixels are copied rather than blended. Source is then destroyed, so callers
  // must use only the returned pointer.
  if (cairo_image_surface_get_format(Source) == CAIRO_FORMAT_ARGB32) return Source;
  int W = cairo_image_surface_get_width(Source), H = cairo_image_surface_get_height(Source);
  cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* Cr = cairo_create(S);
  cairo_set_source_surface(Cr, Source, 0, 0);
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(Cr);
  cairo_destroy(Cr);
  cairo_surface_destroy(Source);
  return S;
}

// Cairo's PNG writer calls this for each chunk, with Closure being the TStream. Exceptions are
// turned into a write error so they never unwind through Cairo's C code.
cairo_status_t WriteToStream(void* Closure, const unsigned char* Data, unsigned int Length) {
  try {
    static_cast<TStream*>(Closure)->WriteBuffer(Data, Length);
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

// A short read, as when the stream ends inside the image, counts as a read error, and so does any
// exception.
cairo_status_t ReadFromStream(void* Closure, unsigned char* Data, unsigned int Length) {
  try {
    return static_cast<TStream*>(Closure)->Read(Data, Length) == Length ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_READ_ERROR;
  } catch (...) {
    return CAIRO_STATUS_READ_ERROR;
  }
}
}  // namespace

// Scales each channel by alpha with rounding, as ARGB32 surfaces store it. Example: alpha 128 and
// red 255 give (255*128+127)/255 = 128. Opaque colours pass unchanged and fully transparent ones
// become 0.
uint32_t PremultiplyAlpha(TAlphaColor C) {
  uint32_t A = C >> 24;
  if (A == 255) return C;
  if (A == 0) return 0;
  auto M = [A](uint32_t V) { return (V * A + 127) / 255; };
  return (A << 24) | (M((C >> 16) & 0xFF) << 16) | (M((C >> 8) & 0xFF) << 8) | M(C & 0xFF);
}

// Rounds to the nearest value and clamps channels that exceed alpha to 255. Example: alpha 128 and
// stored red 128 give (128*255+64)/128 = 255. At low alpha, several colours share one stored
// value, so a round trip loses precision.
TAlphaColor UnpremultiplyAlpha(uint32_t P) {
  uint32_t A = P >> 24;
  if (A == 255) return P;
  if (A == 0) return 0;
  auto D = [A](uint32_t V) { return std::min<uint32_t>(255, (V * 255 + A / 2) / A); };
  return (A << 24) | (D((P >> 16) & 0xFF) << 16) | (D((P >> 8) & 0xFF) << 8) | D(P & 0xFF);
}

// Coordinates outside the area read as 0, which is transparent.
TAlphaColor TBitmapData::GetPixel(int X, int Y) const {
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
  return UnpremultiplyAlpha(GetScanline(Y)[X]);
}

void TBitmapData::SetPixel(int X, int Y, TAlphaColor Color) {
  // Writes outside the area are silently ignored.
  if (X < 0 || Y < 0 || X >= Width || Y >= Height) return;
  GetScanline(Y)[X] = PremultiplyAlpha(Color);
}

// --- TBitmap -------------------------------------------------------------------------------------
QV_REGISTER_CLASS_NOPROPS(TBitmap)

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  // The canvas goes first: it draws on the surface.
  FCanvas.Reset();
  FreeSurface();
}

void TBitmap::FreeSurface() {
  // FSurface is nulled so that a later call never destroys the same surface twice.
  if (FSurface) cairo_surface_destroy(Surf(FSurface));
  FSurface = nullptr;
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  // A negative size raises. An unchanged size returns early, keeping the pixels and skipping
  // OnChange.
  if (AWidth < 0 || AHeight < 0) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  if (AWidth == FWidth && AHeight == FHeight) return;
  // A canvas scene or an open mapping holds pointers into the current surface, so resizing during
  // either raises.
  if ((FCanvas && FCanvas->FSceneCount > 0) || FMapped)
    throw EInvalidOperation(u"Cannot change the size of a bitmap while it is drawn on or mapped");
  FreeSurface();
  FWidth = AWidth;
  FHeight = AHeight;
  // A zero width or height leaves no surface, which mapping, drawing and saving treat as empty.
  if (FWidth > 0 && FHeight > 0) {
    cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, FWidth, FHeight);
    // Cairo reports a failed allocation through the status rather than a null pointer. The error
    // surface is destroyed and the size reset to 0 x 0 before raising.
    if (cairo_surface_status(S) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(S);
      FWidth = FHeight = 0;
      throw EOutOfMemory(u"Out of memory while creating a bitmap");
    }
    FSurface = S;
  }
  // Marks the new surface dirty and fires OnChange, also when the bitmap was emptied.
  BitmapChanged();
}

void TBitmap::SetBitmapScale(float Value) {
  if (Value <= 0) throw EArgumentOutOfRangeException(SysConst::SArgumentOutOfRange);
  FBitmapScale = Value;
}

TCanvas* TBitmap::Canvas() {
  // Created on first use and bound to this bitmap.
  if (!FCanvas) FCanvas.Create(this);
  return FCanvas;
}

void TBitmap::BitmapChanged() {
  // Tells Cairo that the pixel memory was changed directly, so it does not reuse stale cached
  // data.
  if (FSurface) cairo_surface_mark_dirty(Surf(FSurface));
  if (OnChange) OnChange(this);
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetSize(0, 0);
    return;
  }
  if (auto* S = dynamic_cast<TBitmap*>(Source)) {
    if (S == this) return;
    {
      // OnChange is silenced only while resizing, so a copy fires it once, at BitmapChanged.
      TRestore Quiet(OnChange, TNotifyEvent());
      SetSize(S->FWidth, S->FHeight);
    }
    FBitmapScale = S->FBitmapScale;
    // Both surfaces are ARGB32 of equal size and so have equal strides, which lets one block of
    // stride*height bytes copy every row. The flushes first push pending drawing into memory.
    // Example: 10 x 4 pixels gives stride 40 and 160 bytes.
    if (FSurface && S->FSurface) {
      cairo_surface_flush(Surf(S->FSurface));
      cairo_surface_flush(Surf(FSurface));
      int Stride = cairo_image_surface_get_stride(Surf(FSurface));
      std::memcpy(cairo_image_surface_get_data(Surf(FSurface)), cairo_image_surface_get_data(Surf(S->FSurface)),
                  static_cast<size_t>(Stride) * static_cast<size_t>(FHeight));
    }
    BitmapChanged();
    return;
  }
  TPersistent::Assign(Source);
}

void TBitmap::Clear(TAlphaColor Color) {
  // Fills every row through a write mapping; if the bitmap is already mapped, Map fails and
  // nothing changes.
  if (!FSurface) return;
  TBitmapData D;
  if (!Map(TMapAccess::Write, D)) return;
  uint32_t P = PremultiplyAlpha(Color);
  for (int Y = 0; Y < FHeight; ++Y) std::fill_n(D.GetScanline(Y), FWidth, P);
  Unmap(D);
}

void TBitmap::ClearRect(const TRectF& R, TAlphaColor Color) {
  if (!FSurface) return;
  // The rectangle is clipped to the bitmap and rounded to whole pixels; an area with no width or
  // height left does nothing.
  TRect I = TRectF::Intersect(R, BoundsF()).Round();
  if (I.Width() <= 0 || I.Height() <= 0) return;
  TBitmapData D;
  if (!Map(TMapAccess::Write, D)) return;
  uint32_t P = PremultiplyAlpha(Color);
  for (int Y = I.Top; Y < I.Bottom; ++Y) std::fill_n(D.GetScanline(Y) + I.Left, I.Width(), P);
  Unmap(D);
}

bool TBitmap::Map(TMapAccess Access, TBitmapData& Data) {
  // Only one mapping may be open at a time, and an empty bitmap cannot be mapped.
  if (!FSurface || FMapped) return false;
  // Flushing makes pixels drawn by Cairo visible in memory before the caller reads them.
  cairo_surface_flush(Surf(FSurface));
  Data.Data = cairo_image_surface_get_data(Surf(FSurface));
  Data.Pitch = cairo_image_surface_get_stride(Surf(FSurface));
  Data.Width = FWidth;
  Data.Height = FHeight;
  Data.Access = Access;
  FMapped = true;
  return true;
}

void TBitmap::Unmap(TBitmapData& Data) {
  if (!FMapped) return;
  FMapped = false;
  // A read-only mapping ends without OnChange; any other access marks the surface dirty and
  // notifies.
  bool Written = Data.Access != TMapAccess::Read;
  Data.Data = nullptr;
  if (Written) BitmapChanged();
}

TAlphaColor TBitmap::GetPixel(int X, int Y) const {
  // Reads straight from the surface without a mapping. It flushes, finds the row by the stride and
  // unpremultiplies the pixel.
  if (!FSurface || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
  cairo_surface_flush(Surf(FSurface));
  const uint8_t* Row =
      cairo_image_surface_get_data(Surf(FSurface)) + Y * cairo_image_surface_get_stride(Surf(FSurface));
  return UnpremultiplyAlpha(reinterpret_cast<const uint32_t*>(Row)[X]);
}

void TBitmap::CopyFromBitmap(const TBitmap* Source, const TRect& SrcRect, int X, int Y) {
  if (!Source || !Source->FSurface || !FSurface) return;
  cairo_t* Cr = cairo_create(Surf(FSurface));
  // SOURCE replaces the destination pixels, alpha included; the clip limits this to a
  // SrcRect-sized area at (X, Y).
  cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(Cr, X, Y, SrcRect.Width(), SrcRect.Height());
  cairo_clip(Cr);
  // Offsets the source so that SrcRect's top-left lands on (X, Y). Example: SrcRect.Left 10 and
  // Top 20 with X = Y = 0 place the source at (-10, -20).
  cairo_set_source_surface(Cr, Surf(Source->FSurface), X - SrcRect.Left, Y - SrcRect.Top);
  cairo_paint(Cr);
  cairo_destroy(Cr);
  BitmapChanged();
}

void TBitmap::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // The PNG is written when there are pixels, or, with an ancestor bitmap, only when the pixels
  // differ from the ancestor's.
  bool HasData = !IsEmpty();
  if (auto* A = dynamic_cast<TBitmap*>(Filer->Ancestor())) HasData = !EqualsBitmap(A);
  Filer->DefineBinaryProperty(
      u"PNG", [this](TStream* S) { LoadFromStream(S); }, [this](TStream* S) { SaveToStream(S); }, HasData);
}

bool TBitmap::EqualsBitmap(const TBitmap* Other) const {
  // Compares the sizes, then the unpremultiplied pixels one by one, stopping at the first
  // difference.
  if (!Other || Other->FWidth != FWidth || Other->FHeight != FHeight) return false;
  for (int Y = 0; Y < FHeight; ++Y)
    for (int X = 0; X < FWidth; ++X)
      if (GetPixel(X, Y) != Other->GetPixel(X, Y)) return false;
  return true;
}

void TBitmap::AdoptSurface(void* Surface) {
  // Tmp takes ownership of the decoded surface. Assign copies its size, scale and pixels, and
  // Tmp's destructor frees the surface. The scale therefore becomes that of a new TBitmap.
  auto* S = ToArgb32(static_cast<cairo_surface_t*>(Surface));
  TBitmap Tmp;
  Tmp.FSurface = S;
  Tmp.FWidth = cairo_image_surface_get_width(S);
  Tmp.FHeight = cairo_image_surface_get_height(S);
  Assign(&Tmp);
}

void TBitmap::SaveToFile(const String& FileName) const {
  // An empty bitmap raises instead of writing a file.
  if (!FSurface) throw EInOutError(FmtS(u"Cannot save an empty bitmap to %s", {FileName}));
  cairo_surface_flush(Surf(FSurface));
  if (cairo_surface_write_to_png(Surf(FSurface), StringToUtf8(FileName).c_str()) != CAIRO_STATUS_SUCCESS)
    throw EInOutError(FmtS(u"Cannot save bitmap to %s", {FileName}));
}

void TBitmap::LoadFromFile(const String& FileName) {
  // Cairo returns an error surface rather than null on failure, so the status decides, and that
  // surface still has to be destroyed.
  cairo_surface_t* S = cairo_image_surface_create_from_png(StringToUtf8(FileName).c_str());
  if (cairo_surface_status(S) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(S);
    throw EInOutError(FmtS(u"Cannot load bitmap from %s", {FileName}));
  }
  AdoptSurface(S);
}

void TBitmap::SaveToStream(TStream* Stream) const {
  if (!Stream) throw EArgumentNilException(u"Stream");
  if (!FSurface) throw EWriteError(u"Cannot save an empty bitmap");
  cairo_surface_flush(Surf(FSurface));
  if (cairo_surface_write_to_png_stream(Surf(FSurface), WriteToStream, Stream) != CAIRO_STATUS_SUCCESS)
    throw EWriteError(u"Stream write error");
}

void TBitmap::LoadFromStream(TStream* Stream) {
  if (!Stream) throw EArgumentNilException(u"Stream");
  // A stream with no bytes left empties the bitmap instead of raising.
  if (Stream->Size() - Stream->Position() <= 0) {
    SetSize(0, 0);
    return;
  }
  cairo_surface_t* S = cairo_image_surface_create_from_png_stream(ReadFromStream, Stream);
  if (cairo_surface_status(S) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(S);
    throw EReadError(u"Bitmap image is not valid");
  }
  AdoptSurface(S);
}

}  // namespace fmx
