// Component streaming hooks; the form-file reader and writer implement them.
#include "rtl/Classes.h"

namespace fmx {

void TComponent::ReadState(TReader*) {}
void TComponent::WriteState(TWriter*) {}

}  // namespace fmx
