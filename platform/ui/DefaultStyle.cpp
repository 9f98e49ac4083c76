// The built-in default style: the styles and parts that the framework's controls and the
// library's controls look up by name. A plain light look: white fields with grey frames, blue
// selection.
#include "platform/ui/Styles.h"

namespace fmx {

namespace {

// Scroll bars of a scrolling container, as every scrolling style carries them.
#define QV_SCROLL_PARTS                          \
  "    object TScrollBar\n"                      \
  "      StyleName = 'vscrollbar'\n"             \
  "      Align = Right\n"                        \
  "      Orientation = Vertical\n"               \
  "      Size.Width = 10.000000000000000000\n"   \
  "      Size.Height = 100.000000000000000000\n" \
  "    end\n"                                    \
  "    object TScrollBar\n"                      \
  "      StyleName = 'hscrollbar'\n"             \
  "      Align = Bottom\n"                       \
  "      Size.Width = 100.000000000000000000\n"  \
  "      Size.Height = 10.000000000000000000\n"  \
  "    end\n"                                    \
  "    object TSmallScrollBar\n"                 \
  "      StyleName = 'vsmallscrollbar'\n"        \
  "      Align = Right\n"                        \
  "      Orientation = Vertical\n"               \
  "      Size.Width = 5.000000000000000000\n"    \
  "      Size.Height = 100.000000000000000000\n" \
  "      Visible = False\n"                      \
  "    end\n"                                    \
  "    object TSmallScrollBar\n"                 \
  "      StyleName = 'hsmallscrollbar'\n"        \
  "      Align = Bottom\n"                       \
  "      Size.Width = 100.000000000000000000\n"  \
  "      Size.Height = 5.000000000000000000\n"   \
  "      Visible = False\n"                      \
  "    end\n"                                    \
  "    object TLayout\n"                         \
  "      StyleName = 'sizegrip'\n"               \
  "      Visible = False\n"                      \
  "    end\n"                                    \
  "    object TLayout\n"                         \
  "      StyleName = 'content'\n"                \
  "      Align = Client\n"                       \
  "      ClipChildren = True\n"                  \
  "    end\n"

// Name must be a string literal, because it is joined to the text by adjacent-literal
// concatenation. The result is a white, grey-framed rectangle that covers the whole control (Align
// = Contents) and ignores mouse hits.
#define QV_FIELD_BACKGROUND(Name)      \
  "    object TRectangle\n"            \
  "      StyleName = '" Name           \
  "'\n"                                \
  "      Align = Contents\n"           \
  "      HitTest = False\n"            \
  "      Fill.Color = claWhite\n"      \
  "      Stroke.Color = claDarkgray\n" \
  "    end\n"

// Align is spliced in as a literal, such as "Client". The part is named 'text', the name
// TTextControl::ApplyStyle looks up, so its Leading alignment and disabled word wrap become the
// control's default text settings.
#define QV_TEXT_PART(Align)                  \
  "    object TText\n"                       \
  "      StyleName = 'text'\n"               \
  "      Align = " Align                     \
  "\n"                                       \
  "      HitTest = False\n"                  \
  "      TextSettings.HorzAlign = Leading\n" \
  "      TextSettings.WordWrap = False\n"    \
  "    end\n"

// Shared by editstyle, searchboxstyle and comboeditstyle. The 'leftbuttons' and 'buttons' layouts
// start at zero width, so they take no room until something is placed in them. 'content' keeps 3
// on each side and clips its children, and 'prompt' is drawn at half opacity. The two brush
// objects only carry colours under the names 'foreground' and 'selection'.
#define QV_EDIT_PARTS                            \
  QV_FIELD_BACKGROUND("background")              \
  "    object TLayout\n"                         \
  "      StyleName = 'leftbuttons'\n"            \
  "      Align = Left\n"                         \
  "      Size.Width = 0.000000000000000000\n"    \
  "    end\n"                                    \
  "    object TLayout\n"                         \
  "      StyleName = 'buttons'\n"                \
  "      Align = Right\n"                        \
  "      Size.Width = 0.000000000000000000\n"    \
  "    end\n"                                    \
  "    object TLayout\n"                         \
  "      StyleName = 'content'\n"                \
  "      Align = Client\n"                       \
  "      Margins.Left = 3.000000000000000000\n"  \
  "      Margins.Right = 3.000000000000000000\n" \
  "      ClipChildren = True\n"                  \
  "    end\n"                                    \
  "    object TText\n"                           \
  "      StyleName = 'prompt'\n"                 \
  "      Align = Client\n"                       \
  "      Margins.Left = 3.000000000000000000\n"  \
  "      HitTest = False\n"                      \
  "      Opacity = 0.500000000000000000\n"       \
  "      TextSettings.HorzAlign = Leading\n"     \
  "      TextSettings.WordWrap = False\n"        \
  "    end\n"                                    \
  "    object TBrushObject\n"                    \
  "      StyleName = 'foreground'\n"             \
  "      Brush.Color = claBlack\n"               \
  "    end\n"                                    \
  "    object TBrushObject\n"                    \
  "      StyleName = 'selection'\n"              \
  "      Brush.Color = 1075745023\n"             \
  "    end\n"

// The box of a check box: a white square whose frame turns to the accent colour with the focus
// and whose face darkens while pressed, holding a check mark that fades in when checked.
#define QV_CHECK_BOX                                    \
  "      object TRectangle\n"                           \
  "        StyleName = 'background'\n"                  \
  "        Align = Center\n"                            \
  "        HitTest = False\n"                           \
  "        Size.Width = 14.000000000000000000\n"        \
  "        Size.Height = 14.000000000000000000\n"       \
  "        Fill.Color = claWhite\n"                     \
  "        Stroke.Color = xFF8A8A8A\n"                  \
  "        XRadius = 2.000000000000000000\n"            \
  "        YRadius = 2.000000000000000000\n"            \
  "        object TColorAnimation\n"                    \
  "          Duration = 0.100000000000000000\n"         \
  "          PropertyName = 'Fill.Color'\n"             \
  "          StartValue = claWhite\n"                   \
  "          StopValue = xFFC8C8C8\n"                   \
  "          Trigger = 'IsPressed=true'\n"              \
  "          TriggerInverse = 'IsPressed=false'\n"      \
  "        end\n"                                       \
  "        object TColorAnimation\n"                    \
  "          Duration = 0.100000000000000000\n"         \
  "          PropertyName = 'Stroke.Color'\n"           \
  "          StartValue = xFF8A8A8A\n"                  \
  "          StopValue = xFF2A7FD4\n"                   \
  "          Trigger = 'IsFocused=true'\n"              \
  "          TriggerInverse = 'IsFocused=false'\n"      \
  "        end\n"                                       \
  "        object TPath\n"                              \
  "          StyleName = 'checkmark'\n"                 \
  "          Align = Client\n"                          \
  "          HitTest = False\n"                         \
  "          Margins.Left = 3.000000000000000000\n"     \
  "          Margins.Top = 3.000000000000000000\n"      \
  "          Margins.Right = 3.000000000000000000\n"    \
  "          Margins.Bottom = 3.000000000000000000\n"   \
  "          Opacity = 0.000000000000000000\n"          \
  "          Data.Path = 'M 0,5 L 3.5,8.5 L 10,1'\n"    \
  "          Fill.Kind = None\n"                        \
  "          Stroke.Color = xFF2A7FD4\n"                \
  "          Stroke.Thickness = 2.000000000000000000\n" \
  "          object TFloatAnimation\n"                  \
  "            Duration = 0.100000000000000000\n"       \
  "            PropertyName = 'Opacity'\n"              \
  "            StartValue = 0.000000000000000000\n"     \
  "            StopValue = 1.000000000000000000\n"      \
  "            Trigger = 'IsChecked=true'\n"            \
  "            TriggerInverse = 'IsChecked=false'\n"    \
  "          end\n"                                     \
  "        end\n"                                       \
  "      end\n"

// One string literal built at compile time from adjacent literals and the macros above. Each
// object is closed by its own "end", and each nesting level is indented by two more spaces. The
// part macros use four spaces because they sit directly under a top-level style. QV_CHECK_BOX uses
// six because it sits inside an extra TLayout. Styles are found by their StyleName values, so
// renaming one changes which style a control gets. 'aniindicatorstyle' and 'popupstyle' carry no
// parts.
const char* const DefaultStyle =
    "object TStyleContainer\n"
    // --- containers ---------------------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'panelstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = 4293980400\n"
    "      Stroke.Color = claDarkgray\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'scrollboxstyle'\n"
    QV_SCROLL_PARTS
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'vertscrollboxstyle'\n"
    QV_SCROLL_PARTS
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'framedscrollboxstyle'\n"
    QV_FIELD_BACKGROUND("background")
    QV_SCROLL_PARTS
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'listboxstyle'\n"
    QV_FIELD_BACKGROUND("background")
    QV_SCROLL_PARTS
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'listboxitemstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Kind = None\n"
    "      Stroke.Kind = None\n"
    "    end\n"
    QV_TEXT_PART("Client")
    "  end\n"
    // --- grids ----------------------------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'gridstyle'\n"
    QV_FIELD_BACKGROUND("background")
    QV_SCROLL_PARTS
    "    object TRectangle\n"
    "      StyleName = 'selection'\n"
    "      HitTest = False\n"
    "      Visible = False\n"
    "      Fill.Color = 1612615935\n"
    "      Stroke.Kind = None\n"
    "    end\n"
    "    object TRectangle\n"
    "      StyleName = 'focus'\n"
    "      HitTest = False\n"
    "      Visible = False\n"
    "      Fill.Kind = None\n"
    "      Stroke.Color = claDodgerblue\n"
    "    end\n"
    "    object TBrushObject\n"
    "      StyleName = 'AlternatingRowBackground'\n"
    "      Brush.Color = 536870912\n"
    "    end\n"
    "    object TBrushObject\n"
    "      StyleName = 'LineFill'\n"
    "      Brush.Color = 4280295456\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'headeritemstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = claGainsboro\n"
    "      Stroke.Color = claDarkgray\n"
    "    end\n"
    "    object TText\n"
    "      StyleName = 'text'\n"
    "      Align = Client\n"
    "      Margins.Left = 2.000000000000000000\n"
    "      HitTest = False\n"
    "      TextSettings.HorzAlign = Leading\n"
    "      TextSettings.WordWrap = False\n"
    "      TextSettings.FontColor = claBlack\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'imagecellstyle'\n"
    "    object TLayout\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "    end\n"
    "  end\n"
    // --- scroll bars ----------------------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'scrollbarstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = claWhitesmoke\n"
    "      Stroke.Kind = None\n"
    "    end\n"
    "    object TTrack\n"
    "      StyleName = 'track'\n"
    "      Align = Client\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'smallscrollbarstyle'\n"
    "    object TTrack\n"
    "      StyleName = 'track'\n"
    "      Align = Client\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'trackstyle'\n"
    "    object TThumb\n"
    "      StyleName = 'thumb'\n"
    "      Size.Width = 10.000000000000000000\n"
    "      Size.Height = 10.000000000000000000\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'thumbstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Margins.Left = 1.000000000000000000\n"
    "      Margins.Top = 1.000000000000000000\n"
    "      Margins.Right = 1.000000000000000000\n"
    "      Margins.Bottom = 1.000000000000000000\n"
    "      Fill.Color = claDarkgray\n"
    "      Stroke.Kind = None\n"
    "      XRadius = 3.000000000000000000\n"
    "      YRadius = 3.000000000000000000\n"
    "    end\n"
    "  end\n"
    // --- buttons, labels, toggles -----------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'buttonstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = claGainsboro\n"
    "      Stroke.Color = claDarkgray\n"
    "      XRadius = 3.000000000000000000\n"
    "      YRadius = 3.000000000000000000\n"
    "    end\n"
    "    object TText\n"
    "      StyleName = 'text'\n"
    "      Align = Client\n"
    "      HitTest = False\n"
    "      TextSettings.WordWrap = False\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'labelstyle'\n"
    QV_TEXT_PART("Client")
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'checkboxstyle'\n"
    "    object TLayout\n"
    "      Align = Left\n"
    "      Size.Width = 20.000000000000000000\n"
    QV_CHECK_BOX
    "    end\n"
    "    object TText\n"
    "      StyleName = 'text'\n"
    "      Align = Client\n"
    "      Margins.Left = 2.000000000000000000\n"
    "      HitTest = False\n"
    "      TextSettings.HorzAlign = Leading\n"
    "      TextSettings.WordWrap = False\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'checkcellstyle'\n"
    "    object TLayout\n"
    "      Align = Center\n"
    "      Size.Width = 20.000000000000000000\n"
    "      Size.Height = 20.000000000000000000\n"
    QV_CHECK_BOX
    "    end\n"
    "  end\n"
    // A pill-shaped track that turns from grey to the accent colour, and a round thumb that the
    // switch slides from end to end through the thumb's animation of Position.X.
    "  object TLayout\n"
    "    StyleName = 'switchstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Fill.Color = xFFC8C8C8\n"
    "      Stroke.Color = xFF9A9A9A\n"
    "      XRadius = 100.000000000000000000\n"
    "      YRadius = 100.000000000000000000\n"
    "      object TColorAnimation\n"
    "        Duration = 0.200000000000000000\n"
    "        PropertyName = 'Fill.Color'\n"
    "        StartValue = xFFC8C8C8\n"
    "        StopValue = xFF2A7FD4\n"
    "        Trigger = 'IsChecked=true'\n"
    "        TriggerInverse = 'IsChecked=false'\n"
    "      end\n"
    "      object TColorAnimation\n"
    "        Duration = 0.200000000000000000\n"
    "        PropertyName = 'Stroke.Color'\n"
    "        StartValue = xFF9A9A9A\n"
    "        StopValue = xFF1F5FA0\n"
    "        Trigger = 'IsChecked=true'\n"
    "        TriggerInverse = 'IsChecked=false'\n"
    "      end\n"
    "    end\n"
    "    object TLayout\n"
    "      StyleName = 'track'\n"
    "      Align = Contents\n"
    "      Margins.Left = 3.000000000000000000\n"
    "      Margins.Top = 3.000000000000000000\n"
    "      Margins.Right = 3.000000000000000000\n"
    "      Margins.Bottom = 3.000000000000000000\n"
    "      object TRectangle\n"
    "        StyleName = 'thumb'\n"
    "        HitTest = False\n"
    "        Fill.Color = claWhite\n"
    "        Stroke.Color = xFF8A8A8A\n"
    "        XRadius = 100.000000000000000000\n"
    "        YRadius = 100.000000000000000000\n"
    "        object TFloatAnimation\n"
    "          Duration = 0.200000000000000000\n"
    "          PropertyName = 'Position.X'\n"
    "          Interpolation = Quadratic\n"
    "          AnimationType = Out\n"
    "        end\n"
    "        object TColorAnimation\n"
    "          Duration = 0.100000000000000000\n"
    "          PropertyName = 'Fill.Color'\n"
    "          StartValue = claWhite\n"
    "          StopValue = xFFE0E0E0\n"
    "          Trigger = 'IsPressed=true'\n"
    "          TriggerInverse = 'IsPressed=false'\n"
    "        end\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'aniindicatorstyle'\n"
    "  end\n"
    // --- edits ----------------------------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'editstyle'\n"
    QV_EDIT_PARTS
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'searchboxstyle'\n"
    QV_EDIT_PARTS
    "  end\n"
    // A combo edit: the edit's parts and an arrow that opens the drop-down.
    "  object TLayout\n"
    "    StyleName = 'comboeditstyle'\n"
    QV_EDIT_PARTS
    "    object TLayout\n"
    "      StyleName = 'dropdownbutton'\n"
    "      Align = Right\n"
    "      Size.Width = 20.000000000000000000\n"
    "      object TText\n"
    "        StyleName = 'arrow'\n"
    "        Align = Client\n"
    "        HitTest = False\n"
    "        Text = #9662\n"
    "        TextSettings.FontColor = claDimgray\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'memostyle'\n"
    QV_FIELD_BACKGROUND("background")
    QV_SCROLL_PARTS
    "  end\n"
    // --- popups and calendars ---------------------------------------------------------------------
    "  object TLayout\n"
    "    StyleName = 'combopopupstyle'\n"
    "    object TRectangle\n"
    "      StyleName = 'background'\n"
    "      Align = Contents\n"
    "      HitTest = False\n"
    "      Margins.Left = 1.000000000000000000\n"
    "      Margins.Top = 1.000000000000000000\n"
    "      Margins.Right = 1.000000000000000000\n"
    "      Margins.Bottom = 1.000000000000000000\n"
    "      Fill.Color = claWhite\n"
    "      Stroke.Color = claDarkgray\n"
    "    end\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'popupstyle'\n"
    "  end\n"
    "  object TLayout\n"
    "    StyleName = 'calendarstyle'\n"
    QV_FIELD_BACKGROUND("background")
    "  end\n"
    "end\n";

#undef QV_SCROLL_PARTS
#undef QV_FIELD_BACKGROUND
#undef QV_TEXT_PART
#undef QV_EDIT_PARTS
#undef QV_CHECK_BOX

}  // namespace

const String& TStyleManager::DefaultStyleText() {
  // The text is converted once, on the first call; initialising a function-local static is
  // thread-safe in C++11. The String is allocated with new and never deleted, so the returned
  // reference stays valid even while other statics are destroyed at exit.
  static const String* Text = new String(Utf8ToString(DefaultStyle));
  return *Text;
}

}  // namespace fmx
