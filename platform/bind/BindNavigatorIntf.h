// The binding framework's navigator interface: a control that shows or steps through the records
// of one bind source lets the binding designer read and change that source through it.
#pragma once

#include "platform/bind/BindComponents.h"

namespace fmx {

class IBindNavigator : public virtual IInterface {
 public:
  static constexpr const char* IID = "{5C1B8E74-3A0F-4D5B-9E1C-2F4A6B8D0E13}";
  virtual TBaseLinkingBindSource* GetDataSource() = 0;
  virtual void SetDataSource(TBaseLinkingBindSource* Value) = 0;
};

}  // namespace fmx
