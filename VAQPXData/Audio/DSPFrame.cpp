// TDSPFrame: construction with its properties, the "Values" stream, the search properties and the sync sources.
#include "VAQPXData/Audio/DSPFrame.h"

#include "VAQData/Core/BlockFilterIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/VAQPropertyDecl.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Base/ValuePresentations.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/IOIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"

#include <string_view>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

const TVAQClassID& DSPFrameClassID() noexcept {
    static const TVAQClassID& ID = FindPXClassID("TDSPFrame") != nullptr ? *FindPXClassID("TDSPFrame") : EmptyClassID;
    return ID;
}

// The names the frame offers to searches, as one text.
constexpr std::u16string_view DSPFrameSearchProps = u"SyncSource1, SyncSource2, Sync44kHz";

} // namespace

TDSPFrame::TDSPFrame(IBlockObject* Parent, uint32_t ID) : TPXObject(Parent, ID, false, 0) {
    SetClassInfo(&DSPFrameClassID());
    TVAQPropertyInfoTypesEx Props[] = {
        PropMember(u"SyncSlot1", FValues.SyncSlot1, ttypUInt8),
        PropMember(u"SyncSource1", FValues.SyncSource1, ttypInt32, taccReadWrite, PresSyncSource0()),
        PropMember(u"SyncSlot2", FValues.SyncSlot2, ttypUInt8),
        PropMember(u"SyncSource2", FValues.SyncSource2, ttypInt32, taccReadWrite, PresSyncSource1()),
        PropBits<0, 1>(u"BNC1_WC_Phase0", FValues.SyncOptions, ttypUInt8),
        PropBits<1, 1>(u"BNC2_WC_Phase0", FValues.SyncOptions, ttypUInt8),
        PropBits<2, 1>(u"BNC1_WC_Termination", FValues.SyncOptions, ttypUInt8),
        PropBits<3, 1>(u"BNC2_WC_Termination", FValues.SyncOptions, ttypUInt8),
        PropBits<4, 1>(u"VariSpeed", FValues.SyncOptions, ttypUInt8),
        PropBits<5, 1>(u"DisableVCXO", FValues.SyncOptions, ttypUInt8),
        PropBits<6, 1>(u"Slot10Out", FValues.SyncOptions, ttypUInt8),
        PropBits<7, 1>(u"Sync44kHz", FValues.SyncOptions, ttypUInt8, taccReadWrite, PresSyncFreq()),
    };
    AddProperties(Props);
    InitDefaults();
    // The power supply's upper nibble starts at 1; the lower one stays as the defaults left it.
    FValues.PowerSupply = static_cast<uint8_t>((FValues.PowerSupply & 0x0F) | 0x10);
    FFlag = 1;
}

IVAQClass* TDSPFrame::Create(IBlockObject* Parent, TVAQClassInfo*& ClassInfo) {
    auto* Frame = new TDSPFrame(Parent, 0);
    ClassInfo = Frame->GetClassInfo();
    return static_cast<TPXObject*>(Frame);
}

int16_t TDSPFrame::DoIOObject(TBlockFilter* Filter) {
    return StreamValuesBlock(Filter, [this](TBlockFilter* Values) {
        Values->DoIO(u"DSPFrameType", FValues.DSPFrameType);
        Values->DoIO(u"SyncOptions.Value", FValues.SyncOptions);
        Values->DoIO(u"SyncSlot1", FValues.SyncSlot1);
        Values->DoIO(u"SyncSource1", FValues.SyncSource1);
        Values->DoIO(u"SyncSlot2", FValues.SyncSlot2);
        Values->DoIO(u"SyncSource2", FValues.SyncSource2);
        Values->DoIO(u"PowerSupply.Value", FValues.PowerSupply);
        Values->DoIO(u"PowerSupplyExtra.Value", FValues.PowerSupplyExtra);
        Values->DoIO(u"SyncOptions2.Value", FValues.SyncOptions2);
    });
}

bool TDSPFrame::ListSearchProps(TObjectsList& List) {
    std::u16string_view Rest = DSPFrameSearchProps;
    while (!Rest.empty()) {
        const size_t Comma = Rest.find(u',');
        std::u16string_view Name = Rest.substr(0, Comma);
        while (!Name.empty() && Name.front() == u' ')
            Name.remove_prefix(1);
        if (!Name.empty())
            List.push_back(TListObject(UnicodeString(Name)));
        Rest = Comma == std::u16string_view::npos ? std::u16string_view() : Rest.substr(Comma + 1);
    }
    return false;
}

bool TDSPFrame::ListSyncSources(int32_t Kind, TObjectsList& List) {
    IBaseDevice* Device = GetDevice();
    IIOUnit* Controller = Device != nullptr ? Device->GetUnitForResource(u"CONTROLLER") : nullptr;
    if (Controller == nullptr)
        return false;
    std::vector<IIOUnit*> Units;
    if (!Device->ListDomainUnits(Controller, u"RESOURCE.CONTROLLER_DOMAIN", Units) || Units.empty())
        return false;
    std::vector<UnicodeString> Names;
    if (IPXHWDBPort* Port = GetHWDBPort())
        for (IIOUnit* Unit : Units)
            if (Unit != nullptr)
                Port->ListPartItemNames(Unit->GetPartNumber(), Unit->GetPartMode(), Kind, Names);
    for (const UnicodeString& Name : Names) {
        const int32_t Value = GetConst(Name, nullptr, ConstNotFound, 0);
        if (Value != ConstNotFound && Value != ConstUndefined)
            List.push_back(TListObject(static_cast<uint32_t>(Value), Name, 0));
    }
    return true;
}

} // namespace Pxd_ns
