#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkMessages.h"

#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXLogic/Framework/ECAppLink.h"

namespace Vaqobjecteditor_ns {

intptr_t SendLinkMessage(uint32_t Message, QWidget* Field, const void* ID) {
    return EC_ns::SendToECApp(Message, reinterpret_cast<WPARAM>(Field), reinterpret_cast<LPARAM>(ID));
}

void SendLinkReleased(TLinkPicker Picker, void* Object, QWidget* Field) {
    Vaqapp::TPX5UnlinkRecord record;
    record.Target = Object;
    record.LinkField = Field;
    EC_ns::SendToECApp(Vaqapp::VAQ_WM_UNLINK_PICKER, reinterpret_cast<WPARAM>(&record), static_cast<LPARAM>(Picker));
}

} // namespace Vaqobjecteditor_ns
