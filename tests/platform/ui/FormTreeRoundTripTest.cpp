// A form file read, written and read again gives the same tree: the same objects in the same
// places with the same value in every published property (defaults included, so a value lost on
// writing shows). Runs over the demo's form files, the default style and forms that use lists,
// collections, sets, sub-objects and references.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CtlTestUtil.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Props.h"
#include "platform/rtl/StringList.h"

using namespace fmx;
using namespace ctltest;

namespace {

// A text dump of a tree: each object's class, name and parent; every published property's value;
// sub-objects and collection items in place; components referenced by name.
class TTreeDump {
 public:
  std::string Of(TComponent* Root) {
    Object(Root, 0);
    // Objects owned by the root that are not in its child tree (non-visual ones).
    for (int I = 0; I < Root->ComponentCount(); ++I) {
      TComponent* C = Root->Components(I);
      if (!FSeen.count(C)) Object(C, 0);
    }
    return FOut.str();
  }

 private:
  void Line(int Depth, const std::string& Text) { FOut << std::string(Depth * 2, ' ') << Text << '\n'; }

  void Object(TComponent* C, int Depth) {
    FSeen.insert(C);
    std::string Parent;
    if (TComponent* P = C->GetParentComponent()) Parent = StringToUtf8(P->Name());
    Line(Depth, StringToUtf8(C->ClassName()) + " '" + StringToUtf8(C->Name()) + "' in '" + Parent + "'");
    Props(C, "", Depth + 1, 0);
    if (auto* F = dynamic_cast<TFmxObject*>(C))
      for (TFmxObject* Child : F->Children()) Object(Child, Depth + 1);
  }

  void Props(TObject* Obj, const std::string& Path, int Depth, int Nesting) {
    if (Nesting > 8) return;  // a sub-object cycle; deep enough to catch every value we write
    for (PPropInfo P : GetPropList(Obj, true)) {
      const std::string Name = Path + StringToUtf8(P->Name);
      if (P->Kind() == TTypeKind::tkMethod || P->Kind() == TTypeKind::tkInterface) continue;
      TValue V;
      try {
        V = P->Getter(Obj);
      } catch (const Exception& E) {
        Line(Depth, Name + " raises " + StringToUtf8(E.Message()));
        continue;
      }
      if (P->Kind() != TTypeKind::tkClass) {
        Line(Depth, Name + " = " + StringToUtf8(V.ToString()));
        continue;
      }
      TObject* Sub = V.AsObject();
      auto* Comp = dynamic_cast<TComponent*>(Sub);
      if (!Sub) {
        Line(Depth, Name + " = nil");
      } else if (Comp && !Comp->ComponentStyle().Contains(csSubComponent)) {
        Line(Depth, Name + " -> '" + StringToUtf8(Comp->Name()) + "'");
      } else if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
        Line(Depth, Name + " items " + std::to_string(Coll->Count()));
        for (int I = 0; I < Coll->Count(); ++I)
          Props(Coll->Items(I), Name + "[" + std::to_string(I) + "].", Depth, Nesting + 1);
      } else if (auto* List = dynamic_cast<TStrings*>(Sub)) {
        Line(Depth, Name + " lines '" + StringToUtf8(List->Text()) + "'");
      } else if (FInPath.insert(Sub).second) {
        Props(Sub, Name + ".", Depth, Nesting + 1);
        FInPath.erase(Sub);
      }
    }
  }

  std::ostringstream FOut;
  std::set<TComponent*> FSeen;
  std::set<TObject*> FInPath;
};

class FormTreeRoundTrip : public TCtlTest {
 protected:
  // Animations that a form file starts (the demo animates a scroll bar) stay put on the manual
  // clock, so both reads see the same values however long reading takes.
  void SetUp() override {
    TCtlTest::SetUp();
    TPlatformClock::SetManual();
  }

  // Reads Text, writes it and reads that: both trees must dump the same.
  void ExpectSameTree(const String& Text, const std::string& What) {
    SCOPED_TRACE(What);
    TComponent* First = ReadComponentFromText(Text);
    std::string Before = TTreeDump().Of(First);
    String Written = WriteComponentToText(First);
    First->Free();
    TComponent* Second = ReadComponentFromText(Written);
    std::string After = TTreeDump().Of(Second);
    Second->Free();
    EXPECT_TRUE(Before == After) << FirstDifference(Before, After) << "written as:\n" << StringToUtf8(Written);
  }

  // The first line where two dumps part, with the object it belongs to.
  static std::string FirstDifference(const std::string& A, const std::string& B) {
    std::istringstream SA(A), SB(B);
    std::string LA, LB, Object;
    for (int Line = 1;; ++Line) {
      bool HA = static_cast<bool>(std::getline(SA, LA)), HB = static_cast<bool>(std::getline(SB, LB));
      if (!HA && !HB) return "no difference\n";
      if (!HA || !HB || LA != LB)
        return "line " + std::to_string(Line) + " in " + Object + ":\n  first read:  " + (HA ? LA : "<end>") +
               "\n  second read: " + (HB ? LB : "<end>") + "\n";
      if (LA.find(" in '") != std::string::npos && LA.find(" = ") == std::string::npos) Object = LA;
    }
  }
};

std::filesystem::path ExamplesDir() { return std::filesystem::path(QV_SOURCE_DIR) / "examples"; }

TEST_F(FormTreeRoundTrip, TheDemoFormFilesKeepTheirTree) {
  int Files = 0;
  for (const auto& E : std::filesystem::directory_iterator(ExamplesDir())) {
    if (E.path().extension() != ".fmx") continue;
    std::ifstream In(E.path(), std::ios::binary);
    std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    ExpectSameTree(Utf8ToString(Bytes), E.path().filename().string());
    ++Files;
  }
  EXPECT_GT(Files, 0) << "no form files found in " << ExamplesDir();
}

TEST_F(FormTreeRoundTrip, TheDefaultStyleKeepsItsTree) {
  ExpectSameTree(TStyleManager::DefaultStyleText(), "default style");
}

TEST_F(FormTreeRoundTrip, ListsCollectionsSetsAndReferencesKeepTheirTree) {
  const char* Forms[] = {// A list box's items as strings and as objects, a set, a reference ahead to a later object,
                         // colours.
                         R"(object F: TForm
  Caption = 'Round'
  object L: TListBox
    Position.X = 8.5s
    Items.Strings = (
      'one'
      'two'#13#10'lines'
      '')
    object I1: TListBoxItem
      Text = 'three'
      IsChecked = True
    end
  end
  object T: TText
    Text = 'x'
    TextSettings.Font.Style = [fsBold, fsItalic]
    TextSettings.FontColor = xFF102030
  end
  object E: TEdit
    Text = 'edit'
    MaxLength = 12
    PopupMenu = Pm
  end
  object Lb: TLabel
    Size.Height = 50
    Text = 'Label'
  end
  object Pm: TPopupMenu
    object Mi: TMenuItem
      Text = 'Copy'
      IsChecked = True
    end
  end
end
)",
                         // Nested containers with alignments, margins, paddings and an animation.
                         R"(object F: TForm
  object B: TScrollBox
    Align = Client
    Padding.Left = 3
    object P1: TPanel
      Align = Top
      Margins.Top = 2
      Size.Height = 30
      object R: TRectangle
        Align = Client
        Fill.Color = claRed
        Opacity = 0.25
        object A: TFloatAnimation
          PropertyName = 'Opacity'
          StartValue = 0.25
          StopValue = 1
          Duration = 0.5
        end
      end
    end
    object P2: TPanel
      Align = Top
      Size.Height = 40
    end
  end
end
)"};
  for (const char* Text : Forms) ExpectSameTree(S(Text), Text);
}

}  // namespace
