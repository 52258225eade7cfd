// The project's reference export: its item providers by data type, the audio ids of the project and of each device,
// and the values of the whole tree, written as one listing.
#include "VAQPXData/Project/PXProject.h"

#include "Platform/Format.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Identifiers/UID.h"
#include "VAQData/Passes/RefExport.h"
#include "VAQPXData/Base/KindNames.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXData/Ids/PXIDProvider.h"

#include <algorithm>
#include <map>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// The object on whose behalf a provider exists: none for the static entries (a bare number, or a
// static provider object that stands for no configured object).
IPXObject* ProvidingObject(IItemIDProvider* Provider) {
    IBlockObject* Owner = Provider->GetOwner();
    if (Owner == nullptr)
        return nullptr;
    if (auto* Static = dynamic_cast<TPXIDProvider*>(Owner))
        return Static->GetOwner();
    return dynamic_cast<IPXObject*>(Owner);
}

void ExportItemProviders(IItemRegister& Register, TBlockFilterRefExport& Export) {
    TObjectsList Types;
    Register.ListProviderIDTypes(&Types, false);
    std::stable_sort(Types.begin(), Types.end(),
                     [](const TListObject& A, const TListObject& B) { return A.GetName() < B.GetName(); });
    for (const TListObject& Type : Types) {
        const IVAQItemIDDef* Definition = Type.GetObject<IVAQItemIDDef>();
        if (Definition == nullptr || Definition->GetSchema() == nullptr)
            continue;
        const UnicodeString& TypeName = Type.GetName();
        const UnicodeString Section = u"ItemProviders." + TypeName;
        TObjectsList Providers;
        Register.ListProviderIDs(Definition->GetSchema(), &Providers);
        uint32_t Number = 0;
        for (const TListObject& Entry : Providers) {
            auto* Provider = Entry.GetObject<IItemIDProvider>();
            if (Provider == nullptr)
                continue;
            UnicodeString Name = Entry.GetName();
            if (Name.IsEmpty())
                Name = Platform::Format(u"NONAME_%s_%u_", TypeName, Number);
            const uint32_t ID = Provider->GetID();
            UnicodeString Value = Platform::Format(u"Value(%u, 0x%08x)", ID, ID);
            // A provider inside a parent's scope is told apart from its namesakes by its owner's path.
            if (Provider->GetParentProvider() != nullptr && Provider->GetOwner() != nullptr) {
                TUID Path;
                Provider->GetOwner()->FillUID(&Path);
                Value += u" By UID " + Path.ToString();
            }
            if (ProvidingObject(Provider) == nullptr)
                Value += u" STATIC ITEM";
            Export.AddEntry(Section, Name, Value);
            ++Number;
        }
    }
}

// The format names by a range's format; the base-address range (3) and anything else has none.
const char16_t* AudioFormatName(uint32_t Format) {
    static const char16_t* const Names[] = {u"Mono", u"Stereo", u"Surround 5.1"};
    return Format < std::size(Names) ? Names[Format] : u"(unknown)";
}

void ExportAudioIDs(TBlockFilterRefExport& Export, const UnicodeString& Prefix, const UnicodeString& OwnerName,
                    const std::vector<TAudioID*>& IDs) {
    const UnicodeString Section = Prefix + u".AudioProviders";
    for (TAudioID* ID : IDs) {
        UnicodeString Key = Platform::Format(u"0x%08x", ID->GetValue());
        UnicodeString Value =
            Platform::Format(u"Type: %s Name:%s Format: %s", ID->IsOutput() ? u"OUT" : u"IN",
                             Platform::Format(u"%s %s", OwnerName, GetSignalKindShortName(ID->GetType())),
                             AudioFormatName(ID->GetFormat()));
        Export.AddEntry(Section, Key, Value);
    }
}

// Collects the assigned audio ids of a register by the device they belong to (null: the project).
class TAudioIDsByDevice : public IValueLister {
public:
    bool ListValue(IRegisteredValue* Value) override {
        if (auto* ID = dynamic_cast<TAudioID*>(Value); ID != nullptr && ID->GetValue() != 0)
            IDs[ID->GetAudioDevice()].push_back(ID);
        return true;
    }
    std::map<IBaseDevice*, std::vector<TAudioID*>> IDs;
};

} // namespace

void TPXProject::ExportReferences(TBlockFilterRefExport& Export) {
    ExportItemProviders(*this, Export);
    FAllocProvider->ExportProviderRefs(u"Global", Export);

    TAudioIDsByDevice ByDevice;
    FAudioIDs.List(ByDevice);
    ExportAudioIDs(Export, u"Global", GetName(), ByDevice.IDs[nullptr]);
    const uint32_t Count = FAllDevices.Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        IBlockObject* Object = FAllDevices.GetByIndex(Index);
        auto* Device = dynamic_cast<IBaseDevice*>(Object);
        auto* Named = dynamic_cast<IPXObject*>(Object);
        if (Device == nullptr || Named == nullptr)
            continue;
        const auto Found = ByDevice.IDs.find(Device);
        if (Found == ByDevice.IDs.end())
            continue;
        const UnicodeString Name = Named->GetName();
        ExportAudioIDs(Export, Name, Name, Found->second);
    }

    Export.Write(u"Project", this);
}

int TPXProject::ExportReferences(const UnicodeString& FileName) {
    TBlockFilterRefExport Export(FileName);
    ExportReferences(Export);
    return Export.Finish();
}

} // namespace Pxd_ns
