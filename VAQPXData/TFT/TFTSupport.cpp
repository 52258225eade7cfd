// Helpers the TFT classes share: named data types, property numbers, referenced records, known ids and undo steps.
#include "VAQPXData/TFT/TFTSupport.h"

#include "VAQData/Core/CastMemo.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQPXData/Intf/TFTIntf.h"

namespace Pxd_ns {

using namespace Bo_ns;

ttyp TFTNamedType(TPXObject& Owner, const char16_t* TypeName, const ttyp& Plain) {
    if (GetClassBroker()->FindClassByName(UnicodeString(TypeName)) != nullptr)
        return ttyp(UnicodeString(TypeName), &Owner, static_cast<IVAQPropertyManager*>(&Owner));
    return Plain;
}

uint32_t TFTNumber(IVAQPropertyManager* Properties, std::u16string_view Name, uint32_t Default) {
    TVAQPropertyData Value;
    if (Properties == nullptr || !Properties->HasProperty(Name) || !Properties->GetPropData(Name, Value))
        return Default;
    // Item-id references are the object values read most, a page's scans read them of every element: their cast is
    // remembered per kind of object.
    if (IVAQClass* Object = Value.AsObject())
        if (auto* Reference = MemoCast<IItemIDRefBase>(Object))
            return Reference->GetValue();
    return PropertyNumberOf(Value);
}

IVAQPropertyManager* TFTReferencedRecord(TPXObject& Object, std::u16string_view Name) {
    IItemIDProvider* Target = Object.GetItemIDRef(Name);
    return Target != nullptr ? Target->GetOwnerPropertyManager() : nullptr;
}

bool TFTKnownID(TPXObject& Object, const char16_t* TypeName, uint32_t Number, uint32_t& ID) {
    IPXProject* Project = Object.GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const unsigned Wanted = Number;
    IItemIDProvider* Item =
        Register != nullptr ? Register->FindProviderIDByType(UnicodeString(TypeName), &Wanted) : nullptr;
    if (Item == nullptr)
        return false;
    ID = Item->GetID();
    return true;
}

IVAQPropertyManager* TFTControlProps(ITFTControl* Control) {
    if (Control == nullptr)
        return nullptr;
    IPXObject* Object = Control->AsPXObject();
    if (Object == nullptr)
        Object = dynamic_cast<IPXObject*>(Control);
    return Object != nullptr ? Object->AsPropertyManager() : nullptr;
}

bool TFTFirstID(TPXObject& Object, const char16_t* TypeName, uint32_t& ID) {
    IPXProject* Project = Object.GetProject();
    IItemRegister* Register = Project != nullptr ? Project->AsIR() : nullptr;
    const auto* Definition = dynamic_cast<const IVAQItemIDDef*>(GetClassBroker()->FindClassByName(TypeName));
    if (Register == nullptr || Definition == nullptr || Definition->GetSchema() == nullptr)
        return false;
    TObjectsList Providers;
    Register->ListProviderIDs(Definition->GetSchema(), &Providers);
    bool Found = false;
    for (const TListObject& Entry : Providers)
        if (auto* Provider = Entry.GetObject<IItemIDProvider>())
            if (!Found || Provider->GetID() < ID) {
                ID = Provider->GetID();
                Found = true;
            }
    return Found;
}

void TFTRecordUndo(TPXObject& Object, IBlockObject* Target, const char16_t* Caption) {
    if (IPXProject* Project = Object.GetProject())
        Project->RecordUndoStep(Target, Caption);
}

} // namespace Pxd_ns
