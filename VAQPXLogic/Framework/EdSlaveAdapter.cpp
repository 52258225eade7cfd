#include "VAQPXLogic/Framework/EdSlaveAdapter.h"

#include "Platform/Format.h"

namespace EC_ns {

TVAQEdSlaveVclAdapter::~TVAQEdSlaveVclAdapter() {
    if (FController)
        FController->RemoveSlave(this);
}

void TVAQEdSlaveVclAdapter::SetController(IVAQEditController* Controller) {
    if (Controller == FController)
        return;
    IVAQEditController* Old = FController;
    if (Old)
        Old->RemoveSlave(this);
    // Stored before joining: the new controller tells its slave at once.
    FController = Controller;
    if (Controller)
        Controller->AddSlave(this);
    if (OnAttachSlot)
        OnAttachSlot(*this, Old, Controller);
}

uint32_t TVAQEdSlaveVclAdapter::GetSlaveFlags() {
    return FController && OnQuerySlot ? OnQuerySlot(*this) : 0;
}

void TVAQEdSlaveVclAdapter::OnUpdate(IVAQEditController* Master, uint32_t Reason) {
    if (FController && OnUpdateSlot)
        OnUpdateSlot(*this, Master, Reason);
}

void TVAQEdSlaveVclAdapter::ReleaseMaster(IVAQEditController* Master) {
    if (!FController || Master != FController)
        return;
    FController = nullptr;
    if (OnGoneSlot)
        OnGoneSlot(*this, Master);
}

bool SlaveUpdateShowsAgain(uint32_t Reason) noexcept {
    return Reason == surContext || Reason == surSelection;
}

UnicodeString SlaveUpdateTraceText(const UnicodeString& ClassName, uint32_t Reason, IVAQEditController* Master) {
    const UnicodeString MasterName = Master ? Master->GetName() : UnicodeString(u"<NO Master>");
    return Platform::Format(u"%s - UpdtReason(%s) master(%s)", ClassName, UnicodeString(UpdateReasonName(Reason)),
                            MasterName);
}

} // namespace EC_ns
