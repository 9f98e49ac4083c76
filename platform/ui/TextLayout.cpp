#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <unordered_map>

// Fontconfig keeps its configuration for the life of the process (freeing it while Cairo still
// holds fonts is not safe); the leak checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fmx {

// --- Pango ---------------------------------------------------------------------------------------
struct TPangoTextMeasurer::TImpl {
  PangoFontMap* FontMap = nullptr;
  PangoContext* Context = nullptr;
  PangoLayout* Layout = nullptr;
  // Widths are asked for the same texts again and again while controls lay out; keep them.
  std::unordered_map<std::string, float> Widths;
  std::unordered_map<std::string, float> Heights;
  // Shaping a line costs most of drawing it, and views draw the same texts frame after frame:
  // shaped lines are kept by font and text (all dropped at once when there are too many).
  std::unordered_map<std::string, PangoLayout*> Lines;
  static constexpr size_t MaxLines = 1024;

  TImpl() {
    FontMap = pango_cairo_font_map_new();
    Context = pango_font_map_create_context(FontMap);
    // No hinting, so that sizes scale linearly and pictures are the same at every scale.
    cairo_font_options_t* Options = cairo_font_options_create();
    cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(Context, Options);
    cairo_font_options_destroy(Options);
    Layout = pango_layout_new(Context);
  }
  ~TImpl() {
    DropLines();
    g_object_unref(Layout);
    g_object_unref(Context);
    g_object_unref(FontMap);
  }

  // The size goes in as its bytes: formatting a float for every lookup cost more than the lookup.
  static std::string Key(const TFont& Font) {
    std::string K = StringToUtf8(Font.Family());
    K += '|';
    const float Size = Font.Size();
    K.append(reinterpret_cast<const char*>(&Size), sizeof Size);
    K += static_cast<char>('0' + (Font.Style().ToBits() & 3));  // bold and italic change metrics
    K += '|';
    return K;
  }

  void SetFont(PangoLayout* L, const TFont& Font) {
    PangoFontDescription* D = pango_font_description_new();
    pango_font_description_set_family(D, StringToUtf8(Font.Family()).c_str());
    pango_font_description_set_absolute_size(D, std::max(Font.Size(), 0.1f) * PANGO_SCALE);
    pango_font_description_set_weight(D, Font.Style().Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(D, Font.Style().Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(L, D);
    pango_font_description_free(D);
  }

  void DropLines() {
    for (auto& [K, L] : Lines) g_object_unref(L);
    Lines.clear();
  }

  // The line shaped in the font, with its underline and strike-out.
  PangoLayout* ShapedLine(const TFont& Font, const std::string& Utf8) {
    std::string K = Key(Font);
    K += static_cast<char>('0' + Font.Style().ToBits());
    K += '|';
    K += Utf8;
    auto It = Lines.find(K);
    if (It != Lines.end()) return It->second;
    if (Lines.size() >= MaxLines) DropLines();
    PangoLayout* L = pango_layout_new(Context);
    SetFont(L, Font);
    PangoAttrList* Attrs = pango_attr_list_new();
    if (Font.Style().Contains(fsUnderline))
      pango_attr_list_insert(Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (Font.Style().Contains(fsStrikeOut)) pango_attr_list_insert(Attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(L, Attrs);
    pango_attr_list_unref(Attrs);
    pango_layout_set_text(L, Utf8.c_str(), static_cast<int>(Utf8.size()));
    Lines.emplace(std::move(K), L);
    return L;
  }

  void Remember(std::unordered_map<std::string, float>& Map, const std::string& K, float V) {
    if (Map.size() > 20000) Map.clear();
    Map.emplace(K, V);
  }
};

TPangoTextMeasurer::TPangoTextMeasurer() : FImpl(std::make_unique<TImpl>()) {}
TPangoTextMeasurer::~TPangoTextMeasurer() = default;

float TPangoTextMeasurer::TextWidth(const TFont& Font, const String& Line) {
  if (Line.empty()) return 0;
  std::string Utf8 = StringToUtf8(Line);
  std::string K = TImpl::Key(Font) + Utf8;
  auto It = FImpl->Widths.find(K);
  if (It != FImpl->Widths.end()) return It->second;
  FImpl->SetFont(FImpl->Layout, Font);
  pango_layout_set_attributes(FImpl->Layout, nullptr);
  pango_layout_set_text(FImpl->Layout, Utf8.c_str(), static_cast<int>(Utf8.size()));
  PangoRectangle Logical;
  pango_layout_get_extents(FImpl->Layout, nullptr, &Logical);
  float W = static_cast<float>(Logical.width) / PANGO_SCALE;
  FImpl->Remember(FImpl->Widths, K, W);
  return W;
}

float TPangoTextMeasurer::LineHeight(const TFont& Font) {
  std::string K = TImpl::Key(Font);
  auto It = FImpl->Heights.find(K);
  if (It != FImpl->Heights.end()) return It->second;
  FImpl->SetFont(FImpl->Layout, Font);
  pango_layout_set_attributes(FImpl->Layout, nullptr);
  pango_layout_set_text(FImpl->Layout, "", 0);
  PangoRectangle Logical;
  pango_layout_get_extents(FImpl->Layout, nullptr, &Logical);
  float H = static_cast<float>(Logical.height) / PANGO_SCALE;
  FImpl->Remember(FImpl->Heights, K, H);
  return H;
}

void TPangoTextMeasurer::DrawLine(cairo_t* Cr, const TFont& Font, const String& Line, float X, float Top) {
  if (Line.empty()) return;
  PangoLayout* L = FImpl->ShapedLine(Font, StringToUtf8(Line));
  cairo_move_to(Cr, X, Top);
  pango_cairo_show_layout(Cr, L);
}

// --- fixed metrics -------------------------------------------------------------------------------
float TFixedTextMeasurer::TextWidth(const TFont& Font, const String& Line) {
  return static_cast<float>(Line.size()) * CharWidth * Font.Size();
}

float TFixedTextMeasurer::LineHeight(const TFont& Font) { return LineHeightFactor * Font.Size(); }

void TFixedTextMeasurer::DrawLine(cairo_t* Cr, const TFont& Font, const String& Line, float X, float Top) {
  float W = CharWidth * Font.Size();
  float H = LineHeight(Font);
  for (size_t I = 0; I < Line.size(); ++I) {
    if (Line[I] == u' ' || Line[I] == u'\t') continue;
    cairo_rectangle(Cr, X + static_cast<float>(I) * W + W * 0.1f, Top + H * 0.2f, W * 0.8f, H * 0.6f);
  }
  cairo_fill(Cr);
}

// --- the measurer in use -----------------------------------------------------------------------
namespace {
std::unique_ptr<ITextMeasurer>& Current() {
  static std::unique_ptr<ITextMeasurer> M;
  return M;
}
}  // namespace

ITextMeasurer& TextMeasurer() {
  auto& M = Current();
  if (!M) M = std::make_unique<TPangoTextMeasurer>();
  return *M;
}

void SetTextMeasurer(std::unique_ptr<ITextMeasurer> Measurer) { Current() = std::move(Measurer); }

TTextMeasurerScope::TTextMeasurerScope(std::unique_ptr<ITextMeasurer> Measurer) : FPrevious(std::move(Current())) {
  Current() = std::move(Measurer);
}

TTextMeasurerScope::~TTextMeasurerScope() { Current() = std::move(FPrevious); }

// --- layout --------------------------------------------------------------------------------------
namespace {
const String Ellipsis = u"\u2026";

bool IsBlank(Char C) { return C == u' ' || C == u'\t'; }

// Splits a paragraph into lines no wider than MaxWidth, breaking at blanks and, for a word wider
// than the line, inside the word.
void WrapParagraph(ITextMeasurer& M, const TFont& Font, const String& Para, float MaxWidth, std::vector<String>& Out) {
  String Line;
  size_t I = 0;
  const size_t N = Para.size();
  if (N == 0) {
    Out.push_back(u"");
    return;
  }
  while (I < N) {
    size_t WordEnd = I;
    while (WordEnd < N && !IsBlank(Para[WordEnd])) ++WordEnd;
    size_t BlankEnd = WordEnd;
    while (BlankEnd < N && IsBlank(Para[BlankEnd])) ++BlankEnd;
    String Word = Para.substr(I, WordEnd - I);
    String Candidate = Line + Word;
    if (M.TextWidth(Font, Candidate) <= MaxWidth || (Line.empty() && Word.empty())) {
      Line = Candidate;
    } else if (!Line.empty()) {
      // the word goes to the next line; trailing blanks of this one are dropped
      size_t E = Line.size();
      while (E > 0 && IsBlank(Line[E - 1])) --E;
      Out.push_back(Line.substr(0, E));
      Line.clear();
      continue;  // the same word again on a fresh line
    } else {
      // a word wider than the line: as many characters as fit, at least one
      size_t Take = 1;
      while (Take < Word.size() && M.TextWidth(Font, Word.substr(0, Take + 1)) <= MaxWidth) ++Take;
      Out.push_back(Word.substr(0, Take));
      I += Take;
      continue;
    }
    Line += Para.substr(WordEnd, BlankEnd - WordEnd);
    I = BlankEnd;
  }
  size_t E = Line.size();
  while (E > 0 && IsBlank(Line[E - 1])) --E;
  Out.push_back(Line.substr(0, E));
}

String TrimLine(ITextMeasurer& M, const TFont& Font, const String& Line, float MaxWidth, TTextTrimming Trimming,
                bool Force) {
  if (!Force && M.TextWidth(Font, Line) <= MaxWidth) return Line;
  String S = Line;
  if (Trimming == TTextTrimming::Word) {
    while (!S.empty()) {
      size_t Blank = S.find_last_of(u" \t");
      if (Blank == String::npos || Blank == 0) break;
      S = S.substr(0, Blank);
      while (!S.empty() && IsBlank(S.back())) S.pop_back();
      if (M.TextWidth(Font, S + Ellipsis) <= MaxWidth) return S + Ellipsis;
    }
    S = Line;
  }
  while (!S.empty()) {
    if (M.TextWidth(Font, S + Ellipsis) <= MaxWidth) return S + Ellipsis;
    S.pop_back();
  }
  return M.TextWidth(Font, Ellipsis) <= MaxWidth ? Ellipsis : String();
}
}  // namespace

TTextLayoutResult LayoutText(const TFont& Font, const String& Text, const TRectF& Rect, const TTextLayoutParams& P) {
  ITextMeasurer& M = TextMeasurer();
  TTextLayoutResult R;
  R.LineHeight = M.LineHeight(Font);
  const float MaxWidth = std::max(Rect.Width(), 0.0f);

  std::vector<String> Lines;
  size_t Start = 0;
  while (true) {
    size_t Br = Text.find(u'\n', Start);
    String Para = Text.substr(Start, Br == String::npos ? String::npos : Br - Start);
    if (!Para.empty() && Para.back() == u'\r') Para.pop_back();
    if (P.WordWrap) WrapParagraph(M, Font, Para, MaxWidth, Lines);
    else Lines.push_back(Para);
    if (Br == String::npos) break;
    Start = Br + 1;
  }

  if (P.Trimming != TTextTrimming::None) {
    // lines below the rectangle are dropped; the last one kept shows that text was cut
    size_t Fit =
        R.LineHeight > 0 ? static_cast<size_t>(std::floor(Rect.Height() / R.LineHeight + 1e-4f)) : Lines.size();
    Fit = std::max<size_t>(Fit, 1);
    bool Cut = Lines.size() > Fit;
    if (Cut) Lines.resize(Fit);
    for (size_t I = 0; I < Lines.size(); ++I)
      Lines[I] = TrimLine(M, Font, Lines[I], MaxWidth, P.Trimming, Cut && I + 1 == Lines.size());
  }

  TTextAlign H = P.HAlign;
  if (P.RightToLeft && H != TTextAlign::Center)
    H = H == TTextAlign::Leading ? TTextAlign::Trailing : TTextAlign::Leading;
  float Total = R.LineHeight * static_cast<float>(Lines.size());
  float Top = Rect.Top;
  if (P.VAlign == TTextAlign::Center) Top = Rect.Top + (Rect.Height() - Total) / 2;
  else if (P.VAlign == TTextAlign::Trailing) Top = Rect.Bottom - Total;

  float MinX = 0, MaxX = 0;
  for (size_t I = 0; I < Lines.size(); ++I) {
    TTextLine L;
    L.Text = Lines[I];
    L.Width = M.TextWidth(Font, L.Text);
    float X = Rect.Left;
    if (H == TTextAlign::Center) X = Rect.Left + (Rect.Width() - L.Width) / 2;
    else if (H == TTextAlign::Trailing) X = Rect.Right - L.Width;
    L.Origin = {X, Top + R.LineHeight * static_cast<float>(I)};
    if (I == 0 || X < MinX) MinX = X;
    if (I == 0 || X + L.Width > MaxX) MaxX = X + L.Width;
    R.Lines.push_back(std::move(L));
  }
  R.TextRect = {MinX, Top, MaxX, Top + Total};
  return R;
}

}  // namespace fmx
