// Style lookup by name: a style of the scene's style book before the active style's, a part
// inside a style object, and nil for what is not there.
#include <gtest/gtest.h>

#include "foundation/qvStyles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Styles.h"

using namespace fmx;
using namespace qv;

TEST(qvStyles, FindsStylesOfTheSceneAndPartsInsideThem) {
  TStyleManager::SetStyleFromText(
      u"object TStyleContainer\n"
      "  object TLayout\n    StyleName = 'editstyle'\n"
      "    object TLayout\n      StyleName = 'content'\n"
      "      object TBrushObject\n        StyleName = 'foreground'\n      end\n"
      "    end\n"
      "  end\n"
      "end\n");
  TFmxObject* Edit = qvGetStyle(static_cast<IScene*>(nullptr), u"editstyle");
  ASSERT_NE(Edit, nullptr);
  EXPECT_EQ(qvGetStyle(Edit, u"foreground")->ClassName(), u"TBrushObject");  // found below "content"
  EXPECT_EQ(qvGetStyle(Edit, u"font"), nullptr);
  EXPECT_EQ(qvGetStyle(static_cast<TFmxObject*>(nullptr), u"content"), nullptr);
  EXPECT_EQ(qvGetStyle(static_cast<IScene*>(nullptr), u"searchedit"), nullptr);

  // A form's style book comes first; what it lacks comes from the active style.
  auto* Form = Create<TForm>(nullptr);
  auto* Book = Create<TStyleBook>(Form);
  Book->LoadFromText(u"object TStyleContainer\n  object TLayout\n    StyleName = 'searchedit'\n  end\nend\n");
  Form->SetStyleBook(Book);
  EXPECT_NE(qvGetStyle(static_cast<IScene*>(Form), u"searchedit"), nullptr);
  EXPECT_EQ(qvGetStyle(static_cast<IScene*>(Form), u"editstyle"), Edit);
  Form->Free();
  TStyleManager::SetStyle(nullptr);
}
