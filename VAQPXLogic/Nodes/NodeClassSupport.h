// What the node classes share: the copy made through the class broker under the node's own class id.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Core/VAQClassInfo.h"

#include <memory>

namespace Px_ctrls {

// A new object of the node's class, made by the class broker under the class id of the node's class information (a
// copy of it is handed to the create function), with the node's content assigned. An object that adopted the copy
// keeps it; otherwise the copy is freed here.
inline Bo_ns::IVAQClass* CloneThroughBroker(Bo_ns::IVAQClass& Node) {
    auto Info = std::make_unique<Bo_ns::TVAQClassInfo>(*Node.GetClassInfo());
    Bo_ns::TVAQClassInfo* Given = Info.get();
    std::unique_ptr<Bo_ns::IVAQClass> Copy(Bo_ns::GetClassBroker()->Create(Info->GetClassID(), nullptr, Given, 0));
    if (Copy && Copy->GetClassInfo() == Info.get())
        (void)Info.release();
    if (Copy)
        Copy->Assign(&Node);
    return Copy.release();
}

} // namespace Px_ctrls
