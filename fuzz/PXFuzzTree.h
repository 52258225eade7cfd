// The project-object tree of the project-object fuzz target and its seed writer: a root with a label, numbers, a stream
// name, a vector of project objects and a static id provider.
#pragma once

#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Ids/PXIDProvider.h"
#include "VAQPXData/Ids/StreamNameID.h"

#include <cstdint>

namespace pxfuzz {

using namespace Bo_ns;
using namespace Pxd_ns;

class TFuzzRoot : public TPXObject {
public:
    explicit TFuzzRoot(IBlockObject* Parent = nullptr) : TPXObject(Parent, 1, false, 0) {
        TVAQPropertyInfoTypesEx Props[] = {
            PropObject(u"Label", &GetOwnLabel()),
            PropMember(u"Level", Level, ttypInt32),
            PropMember(u"PFaderSel", PFaderSel, ttypUInt16),
            PropHeld(u"Stream",
                     ttyp(&ClassID_TStreamNameID, TVAQVarParam(TVAQPropertyData(u""), TVAQPropertyData(int32_t{127}),
                                                               TVAQPropertyData(int32_t{0x40})))),
        };
        AddProperties(Props);
        Items = new TPXObjectVec(&ClassID_TPXObject, this, 3, u"Item", 0);
        Provider = new TPXIDProvider(this, 4, nullptr, nullptr, u"ids");
    }
    int16_t DoIOObject(TBlockFilter* Filter) override {
        Filter->DoIOPropertyManager(this);
        IBlockObject* Child = Items;
        Filter->DoIONamedBO(u"Items", Child, 0);
        Child = Provider;
        Filter->DoIONamedBO(u"Provider", Child, 0);
        return Filter->GetResult();
    }
    TStreamNameID* Stream() { return dynamic_cast<TStreamNameID*>(GetPropValue<IVAQClass*>(u"Stream")); }
    void Fill() {
        GetOwnLabel().SetText(u"Desk Ω");
        Level = -12;
        PFaderSel = 0x8005;
        Stream()->SetStreamText(u"Studio Ü");
        for (uint32_t ID : {1u, 5u})
            Items->Add(InvalidIndex)->SetID(ID, sidQuiet);
        Provider->SetPropValue(u"LABEL", std::u16string(u"Static ids"));
    }

    int32_t Level = 0;
    uint16_t PFaderSel = 0;
    TPXObjectVec* Items;
    TPXIDProvider* Provider;
};

// Registers what the tree creates by class id, once.
inline void RegisterPXFuzzClasses() {
    static const bool Done = [] {
        TVAQClassBroker& Broker = *GetClassBroker();
        if (!Broker.IsRegistered(&ClassID_TBVarString2))
            Broker.Register(&ClassID_TBVarString2, &TBVarString2::Create, "Bo_ns::TBVarString2",
                            &TBVarString2::TypeHook);
        if (!Broker.IsRegistered(&ClassID_TPXObject))
            Broker.Register(&ClassID_TPXObject, &TPXObject::Create, TPXObject::ClassName);
        if (!Broker.IsRegistered(&ClassID_TStreamNameID))
            Broker.Register(&ClassID_TStreamNameID, &TStreamNameID::Create, TStreamNameID::ClassName);
        return true;
    }();
    (void)Done;
}

// The shared property parts for the life of one run; the trees of the run go first.
class TPXFuzzParts {
public:
    TPXFuzzParts() {
        InitPropertyInfo();
        RegisterPXFuzzClasses();
    }
    ~TPXFuzzParts() { DeinitPropertyInfo(); }
    TPXFuzzParts(const TPXFuzzParts&) = delete;
    TPXFuzzParts& operator=(const TPXFuzzParts&) = delete;
};

} // namespace pxfuzz
