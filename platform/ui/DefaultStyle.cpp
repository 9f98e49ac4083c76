// The built-in default style: the styles and parts that the framework's controls and the
// library's controls look up by name.
#include "ui/Styles.h"

namespace fmx {

const String& TStyleManager::DefaultStyleText() {
  static const String* Text = new String(Utf8ToString(R"STYLE(object TStyleContainer
  object TLayout
    StyleName = 'panelstyle'
    object TRectangle
      StyleName = 'background'
      Align = Contents
      HitTest = False
      Fill.Color = xFFF0F0F0
      Stroke.Color = xFFB0B0B0
    end
  end
end
)STYLE"));
  return *Text;
}

}  // namespace fmx
