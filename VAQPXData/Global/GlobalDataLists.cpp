// The global data node's operations on its lists of global logics, snapshot types, fonts and global resources; the
// classes of those lists bring their bodies.
#include "VAQPXData/Global/GlobalData.h"

#include "Platform/Format.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/ResultInfo.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXObjectVec.h"
#include "VAQPXData/Global/FontInfo.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalNumbers.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/LogicProviderID.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/PXProjectIntf.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t GlobalImportWarning = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;

} // namespace

void TGlobalData::NameGlobalLogics() {
    const int32_t Range = GetConst(u"AUTOMATION_GLOBALLOGIC_RANGE", nullptr, 0, 0);
    if (Range <= 0)
        return;
    IPXHWDBPort* Port = GetHWDBPort();
    const UnicodeString Prefix = Port != nullptr ? Port->GetTextSetting(u"STR_PLAYOUTSYSTEM") : UnicodeString();
    const auto Last = std::min<uint32_t>(static_cast<uint32_t>(Range), MaxGlobalLogicNumber);
    // The logics present, by number, read in one pass (the first of a number, as the look-up by id
    // finds it); only the missing ones are made.
    std::vector<TPXObject*> Present(Last + 1, nullptr);
    for (uint32_t Index = 0; Index < FGlobalLogics->Size(); ++Index) {
        auto* Element = dynamic_cast<TPXObject*>(FGlobalLogics->GetByIndex(Index));
        const uint32_t Number = Element != nullptr ? Element->GetID() : 0;
        if (Number >= 1 && Number <= Last && Present[Number] == nullptr)
            Present[Number] = Element;
    }
    std::u16string Text = Prefix;
    Text += u' ';
    const size_t PrefixLength = Text.size();
    for (uint32_t Number = 1; Number <= Last; ++Number) {
        TPXObject* Logic = Present[Number];
        if (Logic == nullptr) {
            IGlobalLogic* Made = GetOrAddGlobalLogic(Number);
            IPXObject* Object = Made != nullptr ? Made->AsPXObject() : nullptr;
            Logic = Object != nullptr ? dynamic_cast<TPXObject*>(Object) : nullptr;
        }
        if (Logic == nullptr || !Logic->GetOwnLabel().GetText().empty())
            continue;
        Text.resize(PrefixLength);
        for (const char Digit : std::to_string(Number))
            Text += static_cast<char16_t>(Digit);
        Logic->SetPropValue(u"Label", UnicodeString(Text));
    }
}

void TGlobalData::InitSnapshotTypes() {
    // The snapshot types are made by their class id: nothing while that class has no creator.
    const TVAQClassID* TypeClass = FindPXClassID("TSnapshotType");
    if (FSnapshotTypes->Size() != 0 || TypeClass == nullptr || !GetClassBroker()->IsRegistered(TypeClass))
        return;
    RecordListStep(FSnapshotTypes.get(), u"Init SnapshotTypes");
    IBlockObject* Made = FSnapshotTypes->Add(InvalidIndex);
    if (auto* Edit = Made != nullptr ? dynamic_cast<IVAQEditObject*>(Made) : nullptr)
        Edit->SetLabel(u"(default)");
}

void TGlobalData::InitFonts() {
    // A missing or 0 limit is the capacity of the font ids.
    const int32_t MaxFonts = GetConst(u"$MAX_FONT_TYPES", this, 0, 0);
    InitFontList(FFonts.get(), MaxFonts > 0 ? static_cast<uint32_t>(MaxFonts) : 0);
}

void TGlobalData::ImportFonts(TPXObjectVec* Source, IImportMapping* Mapping) {
    if (Source == nullptr)
        return;
    // A missing or 0 limit is the capacity of the font ids, as in the repair.
    const int32_t MaxFonts = GetConst(u"$MAX_FONT_TYPES", this, 0, 0);
    ImportFontList(FFonts.get(), Source, Mapping, MaxFonts > 0 ? static_cast<uint32_t>(MaxFonts) : 0);
}

void TGlobalData::ReregisterSubscriberProviders() {
    for (uint32_t Index = 0; Index < FGlobalResources->Size(); ++Index) {
        auto* Resource = dynamic_cast<TGlobalResource*>(FGlobalResources->GetByIndex(Index));
        if (Resource == nullptr)
            continue;
        TPXObjectVec& Subscribers = Resource->GetSubscriberList();
        for (uint32_t Each = 0; Each < Subscribers.Size(); ++Each)
            if (auto* Subscriber = dynamic_cast<TSubscriber*>(Subscribers.GetByIndex(Each)))
                Subscriber->FollowMaster();
    }
}

void TGlobalData::ImportGlobalLogics(IGlobalData* Other, int32_t) {
    UnicodeString Report;
    ImportGlobalLogics(Other, Report);
    if (!Report.empty())
        VAQLog(GlobalImportWarning, u"%s", Report);
}

void TGlobalData::ImportGlobalLogics(IGlobalData* Other, UnicodeString& Report) {
    IBOBaseVector* Theirs = Other != nullptr && Other != this ? Other->GetGlobalLogics() : nullptr;
    if (Theirs != nullptr) {
        for (uint32_t Index = 0; Index < Theirs->Size(); ++Index) {
            auto* Imported = dynamic_cast<TGlobalLogic*>(Theirs->GetByIndex(Index));
            if (Imported == nullptr)
                continue;
            const uint32_t Number = Imported->GetID();
            if (IBlockObject* Found = FGlobalLogics->GetByID(Number)) {
                auto* Existing = dynamic_cast<TGlobalLogic*>(Found);
                if (Existing == nullptr || Existing->GetOwnLabel().GetText() != Imported->GetOwnLabel().GetText() ||
                    Existing->GetSource().GetValue() != Imported->GetSource().GetValue())
                    Report += Platform::Format(u"Global Logic GL %d: Existent and imported data don't match.\n",
                                               static_cast<int32_t>(Number));
                continue;
            }
            IBlockObject* Made = FGlobalLogics->Add(InvalidIndex);
            auto* Copy = Made != nullptr ? dynamic_cast<TGlobalLogic*>(Made) : nullptr;
            if (Copy == nullptr)
                continue;
            // The copy: the label and the source; the address follows the number. The source names a
            // device of the other project by number: it stays only when that device is here too.
            Copy->GetOwnLabel().SetText(Imported->GetOwnLabel().GetText());
            Copy->GetSource() = Imported->GetSource();
            Copy->SetID(Number, 0);
            FGlobalLogics->Sort(1);
            TLogicID& Source = Copy->GetSource();
            if (Source.IsAssigned() && Source.GetDeviceNumber() != 0) {
                IPXProject* Owner = GetProject();
                if (Owner == nullptr || Owner->GetDeviceByID(Source.GetDeviceNumber()) == nullptr) {
                    const UnicodeString Text =
                        Platform::Format(u"Global Logic GL %d: the source's device %d is not in this project (Cleared)",
                                         static_cast<int32_t>(Number), static_cast<int32_t>(Source.GetDeviceNumber()));
                    VAQLog(GlobalImportWarning, u"%s", Text);
                    if (TVAQResultInfos* Results = Owner != nullptr ? Owner->GetResultInfoList() : nullptr)
                        if (IVAQResultInfo* Message = Results->AppendMessage())
                            Message->SetMessage(risWarning, Text);
                    Source.SetValue(0);
                }
            }
        }
    }
    if (Other != nullptr && Other != this)
        if (ITalkbackSystem* Talkback = GetTalkbackSystem())
            Talkback->ImportTalkback(Other->GetTalkbackSystem(), Report);
}

} // namespace Pxd_ns
