// The blue caption bar across the top of a demo form.
#pragma once

#include "platform/rtl/System.h"

namespace fmx {
class TForm;
class TText;
}  // namespace fmx

namespace demo {

// Adds a caption bar of the given height with Text in white, and answers the text control.
fmx::TText* AddCaption(fmx::TForm* Form, const fmx::String& Text, float Height = 44, float FontSize = 15,
                       float LeftMargin = 12);

}  // namespace demo
