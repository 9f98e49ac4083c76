// The built-in style resource "VLFIREMONKEY" as far as the layout grid needs it: the extra style
// "qvdatagridextrastyle" with the record indicator images ("indicatorbrowse": a marker pointing
// right; "indicatoredit": a text caret) and the two sort arrows of the data grid. A resource of
// that name registered already (with the edits' validation styles) is left as it is.
#include "layoutgrid/qvLayoutGrid.h"
#include "platform/ui/Styles.h"

namespace qv {

namespace {
const char* const ExtraStyleText = R"(object TLayout
  Align = Client
  Size.Width = 1162.000000000000000000
  Size.Height = 750.000000000000000000
  object TLayout
    StyleName = 'qvdatagridextrastyle'
    Align = Client
    object TLayout
      StyleName = 'indicatorbrowse'
      Locked = True
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      object TPath
        Data.Path = 'M 0,0 L 0,1 L 1,0.5 Z'
        Stroke.Kind = None
        Size.Width = 10.000000000000000000
        Size.Height = 10.000000000000000000
      end
      object TGlowEffect
        StyleName = 'GlowEffect'
        Softness = 0.400000000000000000
        GlowColor = claWhite
        Opacity = 0.899999976158142100
      end
    end
    object TLayout
      StyleName = 'indicatoredit'
      Locked = True
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      object TPath
        StyleName = 'Path'
        Data.Path = 'M 0,0 L 0,0.1 L 0.1,0.1 L 0.1,0.9 L 0,0.9 L 0,1 L 0.3,1 L 0.3,0.9 L 0.2,0.9 L 0.2,0.1 L 0.3,0.1 L 0.3,0 Z'
        Stroke.Kind = None
        Size.Width = 6.000000000000000000
        Size.Height = 13.000000000000000000
      end
      object TGlowEffect
        StyleName = 'GlowEffect'
        Softness = 0.400000000000000000
        GlowColor = claWhite
        Opacity = 0.899999976158142100
      end
    end
    object TLayout
      StyleName = 'SortDescendingImage'
      Visible = False
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      object TPath
        StyleName = 'path'
        Data.Path = 'M 0.5,1 L 0,0 L 1,0 Z'
        Size.Width = 10.000000000000000000
        Size.Height = 15.000000000000000000
      end
    end
    object TLayout
      StyleName = 'SortAscendingImage'
      Visible = False
      Size.Width = 50.000000000000000000
      Size.Height = 50.000000000000000000
      object TPath
        StyleName = 'path'
        Data.Path = 'M 0.5,1 L 0,0 L 1,0 Z'
        RotationAngle = 180.000000000000000000
        Size.Width = 10.000000000000000000
        Size.Height = 15.000000000000000000
      end
    end
  end
end
)";
}  // namespace

void RegisterLayoutGridResource() {
  if (!fmx::TStyleManager::HasResource(u"VLFIREMONKEY"))
    fmx::TStyleManager::RegisterResource(u"VLFIREMONKEY", fmx::S(ExtraStyleText));
}

}  // namespace qv
