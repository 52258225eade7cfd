// TLayer: construction with its typed properties and plug-in ids, and its stream.
#include "VAQPXData/Audio/Layer.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQUtil/VAQInfoFormatter.h"

namespace Pxd_ns {

using namespace Bo_ns;

const TVAQClassID& LayerClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TLayer") != nullptr ? *FindPXClassID("TLayer") : EmptyClassID;
    return ID;
}

int16_t StreamOneProperty(TBlockFilter* Filter, IVAQPropertyManager& Properties, std::u16string_view Name) {
    TVAQPropertyRef Ref = Properties.FindProperty(Name, false);
    IPropertyIOFilter* PropertyIO = Filter->GetPropertyIO();
    if (Ref.IsValid() && PropertyIO != nullptr)
        PropertyIO->DoIOProperty(Ref.Get());
    return Filter->GetResult();
}

bool DeclareHeldOfType(TPXObject& Owner, const char16_t* Name, const char16_t* TypeName) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) == nullptr) {
        ::VAQLog(0x2003, u"%s: the data type %s of property %s is not registered", Owner.GetClassName(),
                 UnicodeString(TypeName), UnicodeString(Name));
        return false;
    }
    TVAQPropertyInfoTypesEx Props[] = {
        PropHeld(Name, ttyp(UnicodeString(TypeName), &Owner, static_cast<IVAQPropertyManager*>(&Owner))),
    };
    Owner.AddProperties(Props, std::size(Props), FixedPropGroup);
    return true;
}

TLayer::TLayer(IBlockObject* Parent)
    : TPXObject(Parent, 0, false, 2), FDSPFcts(new Vaqdspinfo_ns::TDSPPluginIDs(this, DSPFctChildID, u"DSPFct", 0)) {
    SetClassInfo(&LayerClassID());
    DeclareHeldOfType(*this, u"FaderChID", u"PX5_FADERCHS_VM");
    DeclareHeldOfType(*this, u"InsertSource", u"PX5_AUDIOID");
    SetElemName(u"LAYER");
}

TLayer::~TLayer() {
    delete FDSPFcts;
}

IVAQClass* TLayer::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Layer = new TLayer(Parent);
    ClassInfo = Layer->GetClassInfo();
    return static_cast<TPXObject*>(Layer);
}

int16_t TLayer::DoIOObject(TBlockFilter* Filter) {
    TBlockFilter* Values = Filter;
    AttachIOJob(Values, GetValuesName(), 1, 0, static_cast<uint16_t>(-1), false);
    if (Values != nullptr) {
        StreamOneProperty(Values, *this, u"FaderChID");
        StreamOneProperty(Values, *this, u"InsertSource");
    }
    FinishIOJob(Values);
    if ((Filter->GetFlags() & bffValuesOnly) == 0) {
        IBlockObject* Child = FDSPFcts;
        Filter->DoIONamedBO(u"DSPFcts", Child, 2);
    }
    return Filter->GetResult();
}

} // namespace Pxd_ns
