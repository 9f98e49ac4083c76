/*
 * Builds a caption bar for a demo form: a steel-blue rectangle docked across the form's top with
 * no outline, holding a white, left-aligned text control that fills the bar and is handed back to
 * the caller.
 */
#include "DemoCaption.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Objects.h"

namespace demo {
using namespace fmx;

TText* AddCaption(TForm* Form, const String& Text, float Height, float FontSize, float LeftMargin) {
  auto* Header = Create<TRectangle>(Form);
  Header->SetParent(Form);
  Header->SetAlign(TAlignLayout::Top);
  Header->SetHeight(Height);
  Header->Fill()->SetColor(TAlphaColors::Steelblue);
  Header->Stroke()->SetKind(TBrushKind::None);
  auto* Caption = Create<TText>(Form);
  Caption->SetParent(Header);
  // The text fills the whole bar, so Height also sets the text's room and LeftMargin is its only
  // inset.
  Caption->SetAlign(TAlignLayout::Client);
  Caption->Margins()->SetLeft(LeftMargin);
  Caption->SetText(Text);
  Caption->Font()->SetSize(FontSize);
  Caption->SetColor(TAlphaColors::White);
  // Leading alignment keeps the caption against the left edge, just past LeftMargin.
  Caption->TextSettings()->SetHorzAlign(TTextAlign::Leading);
  return Caption;
}

}  // namespace demo
