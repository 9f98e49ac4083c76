// The header, the memo, the popup menu, the popup box, the image control, and the line, path
// and image objects.
#include <filesystem>

#include "CtlTestUtil.h"
#include "platform/rtl/ClassReg.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Layouts.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Header.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ObjectsExtra.h"

using namespace fmx;
using namespace ctltest;

namespace {

class More : public TCtlTest {};

// --- header --------------------------------------------------------------------------------------

TEST_F(More, HeaderLinesUpItemsAndSizesThemByDrag) {
  // Items line up left to right with no gaps: 0, 50 and 50 + 80 = 130, and each one takes the
  // header's full height of 20.
  auto* H = Add<THeader>(0, 0, 300, 20);
  THeaderItem* It[3];
  float Widths[] = {50, 80, 40};
  for (int I = 0; I < 3; ++I) {
    It[I] = Create<THeaderItem>(Form);
    It[I]->SetParent(H);
    It[I]->SetWidth(Widths[I]);
  }
  ASSERT_EQ(H->Count(), 3);
  EXPECT_FLOAT_EQ(It[1]->Position()->X(), 50);
  EXPECT_FLOAT_EQ(It[2]->Position()->X(), 130);
  EXPECT_FLOAT_EQ(It[2]->Height(), 20);
  // A hidden item takes no room, so item 1 moves to 0.
  It[0]->SetVisible(false);
  EXPECT_FLOAT_EQ(It[1]->Position()->X(), 0);
  It[0]->SetVisible(true);
  std::vector<float> Resized;
  int Clicks = 0;
  H->OnResizeItem = [&](THeader*, THeaderItem*, float W) { Resized.push_back(W); };
  H->OnItemClick = [&](THeader*, THeaderItem*) { ++Clicks; };
  // Drag the right edge of the first item 30 to the right: the others follow.
  Form->MouseDown(mbLeft, {}, 48, 10);
  Form->MouseMove({ssLeft}, 78, 10);
  Form->MouseUp(mbLeft, {}, 78, 10);
  EXPECT_FLOAT_EQ(It[0]->Width(), 80);
  EXPECT_FLOAT_EQ(It[1]->Position()->X(), 80);
  EXPECT_EQ(Resized, (std::vector<float>{80}));
  EXPECT_EQ(Clicks, 0);  // sizing is no click
  // x 100 lies inside item 1, which now spans 80 to 160, so this counts as an item click.
  Form->Click(100, 10);
  EXPECT_EQ(Clicks, 1);
  // OffsetX shifts every item left by that amount.
  H->SetOffsetX(30);
  EXPECT_FLOAT_EQ(It[0]->Position()->X(), -30);
  // LastItemFill stretches the last item until its right edge meets the header's width of 300.
  H->SetLastItemFill(true);
  EXPECT_FLOAT_EQ(It[2]->Position()->X() + It[2]->Width(), 300);
  EXPECT_THROW(H->Items(3), EListError);
}

// --- memo ----------------------------------------------------------------------------------------

TEST_F(More, MemoEditsLinesWithCaretByLineAndColumn) {
  auto* M = Add<TMemo>(10, 10, 200, 50);
  M->Lines()->Add(u"first");
  M->Lines()->Add(u"second");
  EXPECT_EQ(M->Text(), u"first\nsecond");
  EXPECT_EQ(M->Lines()->Count(), 2);
  M->SetCaretPosition({1, 3});
  EXPECT_EQ(M->SelStart(), 9);
  M->SetFocus();
  Word K = vkReturn;
  Char Ch = 0;
  // Return splits "second" at column 3 into "sec" and "ond", and the X typed at the start of the
  // new line gives "Xond".
  Form->KeyDown(K, Ch, {});
  K = 0;
  Ch = u'X';
  Form->KeyDown(K, Ch, {});
  EXPECT_EQ(M->Lines()->Count(), 3);
  EXPECT_EQ(M->Lines()->Strings(2), u"Xond");
  EXPECT_EQ(M->CaretPosition(), (TCaretPosition{2, 1}));
  K = vkUp;
  // Up keeps column 1 on the line above.
  Form->KeyDown(K, Ch, {});
  EXPECT_EQ(M->CaretPosition(), (TCaretPosition{1, 1}));
  M->Lines()->SetStrings(0, u"1st");
  M->Lines()->Delete(1);
  EXPECT_EQ(M->Text(), u"1st\nXond");
  // CR-LF breaks are read as line breaks, and the final break adds no empty line.
  M->Lines()->SetText(u"a\r\nb\r\n");
  EXPECT_EQ(M->Text(), u"a\nb");
  EXPECT_THROW(M->Lines()->Strings(5), EStringListError);
}

TEST_F(More, MemoScrollsToTheCaretLineAndPlacesItByMouse) {
  auto* M = Add<TMemo>(0, 0, 100, 36);  // 30 units of text: two lines of 15
  M->SetText(u"l0\nl1\nl2\nl3\nl4");
  M->GoToTextEnd();
  EXPECT_EQ(M->TopLine(), 3);
  M->GoToTextBegin();
  EXPECT_EQ(M->TopLine(), 0);
  EXPECT_EQ(M->GetPositionAt(3 + 7, 3 + 16), 4);  // line 1, column 1
  bool Handled = false;
  // A negative delta scrolls down; the top line ends at 3, the last top line that still fills both
  // visible lines of this five-line text.
  M->MouseWheel({}, -120, Handled);
  EXPECT_TRUE(Handled);
  EXPECT_EQ(M->TopLine(), 3);
}

TEST_F(More, MemoScrollsWithItsStyledBar) {
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'memostyle'
    object TScrollBar
      StyleName = 'vscrollbar'
      Align = Right
      Width = 10
    end
    object TLayout
      StyleName = 'content'
      Align = Client
    end
  end
end
)"));
  auto* M = Add<TMemo>(0, 0, 100, 36);
  M->SetText(u"l0\nl1\nl2\nl3\nl4");
  M->ApplyStyleLookup();
  TScrollBar* V = dynamic_cast<TScrollBar*>(M->FindStyleResource(u"vscrollbar"));
  ASSERT_NE(V, nullptr);
  EXPECT_TRUE(V->Visible());
  // This bar counts lines rather than pixels: Max is the 5 lines and ViewportSize the 2 visible
  // ones.
  EXPECT_FLOAT_EQ(V->Max(), 5);
  EXPECT_FLOAT_EQ(V->ViewportSize(), 2);
  V->SetValue(2);  // the bar moves the lines
  EXPECT_EQ(M->TopLine(), 2);
  M->GoToTextEnd();  // and follows the caret
  EXPECT_FLOAT_EQ(V->Value(), 3);
  // A single line fits, so the bar is hidden.
  M->SetText(u"short");
  EXPECT_FALSE(V->Visible());
}

TEST_F(More, MemoPaintsItsLines) {
  auto* M = Add<TMemo>(0, 0, 100, 50);
  M->SetText(u"ab\ncd");
  auto B = PaintOf(M);
  EXPECT_EQ(B->GetPixel(5, 10), TAlphaColors::Black);  // first line
  EXPECT_EQ(B->GetPixel(5, 25), TAlphaColors::Black);  // second line
  EXPECT_EQ(B->GetPixel(5, 40), TAlphaColors::White);  // below the text
}

// --- popup menu and popup box ----------------------------------------------------------------------

TEST_F(More, PopupMenuShowsItemsAndRunsTheChosenOne) {
  auto* Menu = Create<TPopupMenu>(Form);
  std::vector<std::string> Log;
  for (const char16_t* T : {u"Cut", u"Copy", u"Paste"}) {
    auto* I = Create<TMenuItem>(Form);
    I->SetText(T);
    I->SetParent(Menu);
    // Each handler captures its own item, so the log records the text of the item that was run.
    I->OnClick = [&Log, I](TObject*) { Log.push_back(StringToUtf8(I->Text())); };
  }
  // Item 1 is hidden from the menu, and item 2 gets AutoCheck, so running it toggles its check
  // mark.
  Menu->Items(1)->SetVisible(false);
  Menu->Items(2)->SetAutoCheck(true);
  Menu->OnPopup = [&](TObject*) { Log.push_back("popup"); };
  Menu->Popup(200, 100);
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->MenuForm()->Left(), 200);
  ASSERT_EQ(Menu->View()->Items.size(), 2u);  // the hidden item is not offered
  // The second row is "Paste".
  Menu->MenuForm()->Click(10, 1 + 22 + 5);
  // Choosing an item closes the menu and, because of AutoCheck, checks "Paste".
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Menu->Items(2)->IsChecked());
  Menu->Popup(0, 0);
  Word K = vkDown;
  Char Ch = 0;
  // After the menu is reopened, one Down and then Return run the first visible row, "Cut", and
  // OnPopup is logged again before it.
  Menu->MenuForm()->KeyDown(K, Ch, {});
  K = vkReturn;
  Menu->MenuForm()->KeyDown(K, Ch, {});
  EXPECT_EQ(Log, (std::vector<std::string>{"popup", "Paste", "popup", "Cut"}));
  TFmxObject::FreeReleasedObjects();
}

TEST_F(More, PopupBoxChoosesFromItsStrings) {
  auto* P = Add<TPopupBox>(10, 10, 100, 22);
  P->Items()->AddStrings(std::vector<String>{u"Jan", u"Feb", u"Mar"});
  int Changes = 0;
  P->OnChange = [&](TObject*) { ++Changes; };
  P->SetItemIndex(1);
  EXPECT_EQ(P->Text(), u"Feb");
  // A click on the box offers its strings in a menu placed just below it: top 10 + height 22 = 32,
  // with the current string checked.
  Form->Click(20, 15);  // offers the strings below the box
  TPopupMenu* M = P->PopupMenuOfItems();
  ASSERT_TRUE(M->IsOpen());
  EXPECT_EQ(M->MenuForm()->Top(), 32);
  EXPECT_TRUE(M->Items(1)->IsChecked());
  // The third row (1 + 2 × 22 + 5) is "Mar".
  M->MenuForm()->Click(10, 1 + 2 * 22 + 5);
  EXPECT_EQ(P->ItemIndex(), 2);
  EXPECT_EQ(P->Text(), u"Mar");
  // Deleting the chosen string clears the index and the text. This is the third change, after
  // SetItemIndex(1) and the pick of "Mar".
  P->Items()->Delete(2);  // the chosen string goes
  EXPECT_EQ(P->ItemIndex(), -1);
  EXPECT_EQ(P->Text(), u"");
  EXPECT_EQ(Changes, 3);
  TFmxObject::FreeReleasedObjects();
}

// --- images --------------------------------------------------------------------------------------

std::unique_ptr<TBitmap> Solid(int W, int H, TAlphaColor C) {
  auto B = std::make_unique<TBitmap>(W, H);
  B->Clear(C);
  return B;
}

TEST_F(More, ImageControlShowsItsBitmapAndTakesBitmapData) {
  auto* IC = Add<TImageControl>(0, 0, 40, 40);
  int Changes = 0;
  IC->OnChange = [&](TObject*) { ++Changes; };
  auto Red = Solid(8, 8, TAlphaColors::Red);
  // A bitmap passed as an object gives its picture to the control and fires OnChange once.
  IC->SetData(TValue(static_cast<TObject*>(Red.get())));
  EXPECT_EQ(IC->Bitmap()->Width(), 8);
  EXPECT_EQ(Changes, 1);
  auto B = PaintOf(IC);
  // An 8 by 8 picture centred in 40 by 40 covers 16 to 24, so (20, 20) is red and (8, 8) is still
  // white.
  EXPECT_EQ(B->GetPixel(20, 20), TAlphaColors::Red);  // centred, not enlarged
  EXPECT_EQ(B->GetPixel(8, 8), TAlphaColors::White);
  IC->SetData(TValue());
  EXPECT_TRUE(IC->Bitmap()->IsEmpty());
}

// A stand-in for a blob field: gives its PNG bytes to whatever loads itself from a stream.
class TPngSource : public TPersistent {
  QV_CLASS(TPngSource, TPersistent)
  TMemoryStream Bytes;

 protected:
  // A target that implements IStreamPersist loads from Bytes, which is first rewound because
  // SaveToStream leaves the position at the end; any other target goes to the base AssignTo.
  void AssignTo(TPersistent* Dest) override {
    auto* P = dynamic_cast<IStreamPersist*>(Dest);
    if (!P) return TPersistent::AssignTo(Dest);
    Bytes.SetPosition(0);
    P->LoadFromStream(&Bytes);
  }
};
QV_REGISTER_CLASS_NOPROPS(TPngSource)

TEST_F(More, ImageDataTakesBitmapsStreamedPicturesAndFileNames) {
  auto Green = Solid(5, 3, TAlphaColors::Green);
  TPngSource Png;
  // Png holds the PNG bytes of Green, while NoBytes holds an empty stream and serves as a source
  // that yields no picture.
  Green->SaveToStream(&Png.Bytes);
  TPngSource NoBytes;
  std::string File = (std::filesystem::temp_directory_path() / "qv_image_data.png").string();
  Green->SaveToFile(S(File));
  auto* IC = Add<TImageControl>(0, 0, 40, 40);
  auto* Img = Add<TImage>(0, 50, 40, 40);
  // Both controls' bitmaps go through the same cases, and Owner is the control whose bitmap Target
  // is.
  for (TBitmap* Target : {IC->Bitmap(), Img->Bitmap()}) {
    TControl* Owner = Target == IC->Bitmap() ? static_cast<TControl*>(IC) : Img;
    SCOPED_TRACE(StringToUtf8(Owner->ClassName()));
    const TValue Loads[] = {TValue(static_cast<TObject*>(Green.get())), TValue(static_cast<TObject*>(&Png)),
                            TValue(S(File))};
    for (const TValue& V : Loads) {
      // Each load first clears the picture, so a picture left over from an earlier load cannot
      // make the check pass.
      Owner->SetData(TValue());
      Owner->SetData(V);
      EXPECT_TRUE(Target->EqualsBitmap(Green.get()));
    }
    // An empty value, an empty string, a source with no bytes and a null object each empty a
    // bitmap that held Green.
    const TValue Empties[] = {TValue(), TValue(String()), TValue(static_cast<TObject*>(&NoBytes)),
                              TValue(static_cast<TObject*>(nullptr))};
    for (const TValue& V : Empties) {
      Owner->SetData(TValue(static_cast<TObject*>(Green.get())));
      Owner->SetData(V);
      EXPECT_TRUE(Target->IsEmpty());
    }
    // A missing file raises an I/O error, while an integer or an object that is not a picture
    // raises a conversion error.
    EXPECT_THROW(Owner->SetData(TValue(u"/nonexistent/picture.png")), EInOutError);
    EXPECT_THROW(Owner->SetData(TValue(42)), EConvertError);
    EXPECT_THROW(Owner->SetData(TValue(static_cast<TObject*>(Form))), EConvertError);
  }
  // Removes the temporary PNG file written at the start of the test.
  std::remove(File.c_str());
}

// Pictures travel through form files as PNG data, so a clone of an image shows the same picture.
TEST_F(More, ImagesKeepTheirPicturesThroughFormFilesAndClone) {
  // The navy corner makes the picture uneven, so the equality checks also test that the pixel
  // layout survives, not just one colour.
  auto Pic = Solid(6, 4, TAlphaColors::Orange);
  Pic->Canvas()->BeginScene();
  Pic->Canvas()->Fill()->SetColor(TAlphaColors::Navy);
  Pic->Canvas()->FillRect(TRectF(0, 0, 3, 2), 1);
  Pic->Canvas()->EndScene();
  auto* Panel = Add<TPanel>(0, 0, 100, 100);
  Panel->SetName(u"Panel1");
  auto* IC = Create<TImageControl>(Form);
  IC->SetParent(Panel);
  IC->SetBitmap(Pic.get());
  auto* Img = Create<TImage>(Form);
  Img->SetParent(Panel);
  Img->Bitmap()->Assign(Pic.get());
  auto* Blank = Create<TImage>(Form);
  Blank->SetParent(Panel);

  String Text = WriteComponentToText(Panel);
  EXPECT_NE(Text.find(u"Bitmap.PNG = {"), String::npos);
  int Blocks = 0;
  // The search restarts one character after each hit, counting every occurrence of "Bitmap.PNG".
  for (size_t At = Text.find(u"Bitmap.PNG"); At != String::npos; At = Text.find(u"Bitmap.PNG", At + 1)) ++Blocks;
  // One block each for the image control and the image; the image without a picture writes none.
  EXPECT_EQ(Blocks, 2);  // the empty image writes none
  // The clone keeps the children in the order they were added, so index 0 is the image control and
  // index 2 the blank image.
  auto* Copy = static_cast<TControl*>(Panel->Clone(Form));
  ASSERT_EQ(Copy->Controls().size(), 3u);
  EXPECT_TRUE(static_cast<TImageControl*>(Copy->Controls()[0])->Bitmap()->EqualsBitmap(Pic.get()));
  EXPECT_TRUE(static_cast<TImage*>(Copy->Controls()[1])->Bitmap()->EqualsBitmap(Pic.get()));
  EXPECT_TRUE(static_cast<TImage*>(Copy->Controls()[2])->Bitmap()->IsEmpty());

  // Data that is not a picture is a read error of that property.
  const char* Bad = R"(object Img: TImage
  Bitmap.PNG = {
    00112233}
end
)";
  // These hex bytes are not a PNG picture, so reading the property fails with EReadError.
  EXPECT_THROW(ReadComponentFromText(S(Bad)), EReadError);
}

TEST_F(More, StyledImageControlFeedsTheImagePart) {
  TStyleManager::SetStyleFromText(S(R"(object TStyleContainer
  object TLayout
    StyleName = 'imagecontrolstyle'
    object TImage
      StyleName = 'image'
      Align = Client
      WrapMode = Stretch
    end
  end
end
)"));
  auto* IC = Add<TImageControl>(0, 0, 40, 40);
  auto Blue = Solid(4, 4, TAlphaColors::Blue);
  IC->SetBitmap(Blue.get());
  // The bitmap set before the style is applied still reaches the style's 'image' part.
  IC->ApplyStyleLookup();
  ASSERT_NE(IC->ImagePart(), nullptr);
  EXPECT_EQ(IC->ImagePart()->Bitmap()->Width(), 4);
  auto B = PaintOf(IC);
  // With Stretch, the 4 by 4 picture fills all of the 40 by 40 control, so (2, 2) is blue.
  EXPECT_EQ(B->GetPixel(2, 2), TAlphaColors::Blue);  // stretched over the whole control
}

TEST_F(More, ImageWrapModesPlaceTheBitmap) {
  TRectF R{0, 0, 100, 50};
  struct {
    TImageWrapMode Mode;
    TRectF Expect;
  } Cases[] = {{TImageWrapMode::Original, {0, 0, 20, 10}},
               {TImageWrapMode::Stretch, {0, 0, 100, 50}},
               {TImageWrapMode::Center, {40, 20, 60, 30}},
               {TImageWrapMode::Fit, {0, 0, 100, 50}},
               {TImageWrapMode::Place, {40, 20, 60, 30}}};
  for (auto& C : Cases)
    EXPECT_TRUE(coretest::SameRect(TImage::PlaceBitmap(R, 20, 10, C.Mode), C.Expect)) << static_cast<int>(C.Mode);
  // For a 20 by 10 picture in a 100 by 50 area: Center and Place both centre it at its own size
  // (40 to 60, 20 to 30), while Fit scales it by 5 to exactly 100 by 50. A larger 400 by 100
  // picture under Place shrinks to 100 by 25 and is centred vertically from 12.5 to 37.5.
  EXPECT_TRUE(coretest::SameRect(TImage::PlaceBitmap(R, 400, 100, TImageWrapMode::Place), {0, 12.5f, 100, 37.5f}));
}

TEST_F(More, SubImagePaintsARegionOfItsSource) {
  auto* Src = Add<TImage>(0, 0, 10, 10);
  auto Two = std::make_unique<TBitmap>(20, 10);
  Two->Clear(TAlphaColors::Red);
  // The left half is red and the right half is lime, so the SourceRect 10 to 20 shows only lime.
  Two->ClearRect({10, 0, 20, 10}, TAlphaColors::Lime);
  Src->SetBitmap(Two.get());
  auto* Sub = Add<TSubImage>(0, 20, 10, 10);
  Sub->SetSource(Src);
  Sub->SourceRect()->SetRect({10, 0, 20, 10});
  EXPECT_EQ(PaintOf(Sub)->GetPixel(5, 5), TAlphaColors::Lime);
  // Freeing the source control clears the sub-image's Source.
  Src->Free();  // the sub-image forgets its source
  EXPECT_EQ(Sub->Source(), nullptr);
}

TEST_F(More, LinePathAndTheirPictures) {
  auto* L = Add<TLine>(0, 0, 20, 20);
  L->SetLineType(TLineType::Top);
  L->Stroke()->SetThickness(2);
  TPointF P1, P2;
  L->GetLinePoints(P1, P2);
  EXPECT_EQ(P1, TPointF(0, 1));
  // A Top line of thickness 2 runs across the full width at y 1, half the thickness, so its stroke
  // covers y 0 to 2.
  EXPECT_EQ(P2, TPointF(20, 1));
  auto LB = PaintOf(L);
  EXPECT_EQ(LB->GetPixel(10, 0), TAlphaColors::Black);
  EXPECT_EQ(LB->GetPixel(10, 5), TAlphaColors::White);

  auto* P = Add<TPath>(0, 0, 10, 10);
  // The path is a unit triangle; by default it is stretched over the 10 by 10 control.
  P->Data()->SetData(u"M 0,0 L 0,1 L 1,0.5 Z");  // a triangle pointing right
  P->Stroke()->SetKind(TBrushKind::None);
  P->Fill()->SetColor(TAlphaColors::Black);
  EXPECT_TRUE(coretest::SameRect(P->GetPaintPath()->GetBounds(), {0, 0, 10, 10}));  // stretched
  auto PB = PaintOf(P);
  // The stretched triangle has corners (0,0), (0,10) and (10,5); at x 8 it spans only y 4 to 6, so
  // (8, 1) lies outside it.
  EXPECT_EQ(PB->GetPixel(2, 5), TAlphaColors::Black);
  EXPECT_EQ(PB->GetPixel(8, 1), TAlphaColors::White);
  P->SetSize(20, 10);
  P->SetWrapMode(TPathWrapMode::Fit);  // keeps its shape, centred
  // A 1 by 1 shape fitted into 20 by 10 scales by 10 and is centred horizontally, from 5 to 15.
  EXPECT_TRUE(coretest::SameRect(P->GetPaintPath()->GetBounds(), {5, 0, 15, 10}));
}

// --- registration --------------------------------------------------------------------------------

TEST_F(More, EveryControlClassIsRegisteredAndCreatable) {
  const char16_t* Names[] = {
      u"TLabel",     u"TButton",  u"TCheckBox",     u"TSwitch",    u"TScrollBar",       u"TSmallScrollBar",
      u"TTrack",     u"TThumb",   u"TAniIndicator", u"TEdit",      u"TClearEditButton", u"TSearchEditButton",
      u"TMemo",      u"TListBox", u"TListBoxItem",  u"TScrollBox", u"TVertScrollBox",   u"TPopup",
      u"TCalendar",  u"THeader",  u"THeaderItem",   u"TPopupBox",  u"TImageControl",    u"TPopupMenu",
      u"TMenuItem",  u"TLine",    u"TPath",         u"TImage",     u"TSubImage",        u"TAction",
      u"TActionList"};
  // Each class is looked up by name and instantiated, then must report the same class name and
  // inherit from TComponent.
  for (const char16_t* N : Names) {
    TClass C = GetClass(N);
    ASSERT_NE(C, nullptr) << StringToUtf8(N);
    TObject* O = C->NewInstance(Form);
    EXPECT_EQ(O->ClassName(), String(N));
    EXPECT_TRUE(O->InheritsFrom(u"TComponent"));
  }
}

}  // namespace
