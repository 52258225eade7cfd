// What the link editors share: the edited property's value object and the "Select..." button beside the field.
#pragma once

#include "Platform/UnicodeString.h"

#include <functional>

class QPushButton;
class QWidget;

namespace Bo_ns {
class IVAQClass;
}
namespace EC_ns {
class TVAQEditControllerBase;
}

namespace Vaqobjecteditor_ns {

// The value object of the property of the first edited object (null when it holds none); HasProperty tells whether
// that object has the property at all.
Bo_ns::IVAQClass* LinkEditedValue(EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property,
                                  bool& HasProperty);
// The "Select..." button 10 pixels right of the field, 3 from the top, 25 high.
QPushButton* MakeLinkSelectButton(QWidget* Panel, QWidget* Field, std::function<void()> OnClick);

} // namespace Vaqobjecteditor_ns
