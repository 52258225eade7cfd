// The project's extra data: its children, stream form, and the objects index (lookup, updates, sync and copies).
#include "VAQData/Containers/HexUintIDs.h"
#include "VAQData/Core/BlockContainerIntf.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQPXData/Base/PXClassIDs.h"
#include "VAQPXData/Base/PXValuesBlock.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/ResFileIntf.h"
#include "VAQPXData/Project/ProjectData.h"
#include "VAQUtil/VAQInfoFormatter.h"

#include <algorithm>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

constexpr uint32_t ExtraDataWarnLog = Vaqinfo_ns::VAQ_CAT_MSGGEN | Vaqinfo_ns::VAQ_LVL_WARN;
// Filter flags under which the result messages are not streamed.
constexpr uint32_t ExtraDataNoResultsFlags = 0x400 | 0x1000;
constexpr int32_t ExtraDataResultsID = 4;
constexpr int32_t ExtraDataFileManagerID = 6;

uint8_t IndexDeviceOf(IBlockObject* Element) {
    return static_cast<uint8_t>((Element->GetID() >> 8) & 0xFF);
}

// The ids of an index element as plain numbers, under the vector's shared lock.
std::vector<uint32_t> IndexValuesOf(THexUintIDs::TIDVector& IDs) {
    std::vector<uint32_t> Values;
    Vaqutil_ns::TBAutoLock Lock(&IDs, 0, "TExtraData::SyncObjectsIndex");
    Values.reserve(IDs.SizeNoLock());
    for (auto It = IDs.Begin(); It != IDs.End(); ++It)
        Values.push_back(It->GetValue());
    return Values;
}

// The file manager made by its class id, or null while that class has no creator.
IBlockObject* MakeFileManager(IBlockObject* Parent) {
    const TVAQClassID* ID = FindPXClassID("TPXFileManager");
    TVAQClassBroker* Broker = GetClassBroker();
    if (ID == nullptr || !Broker->IsRegistered(ID))
        return nullptr;
    TVAQClassInfo Info(ID, TVAQVarParam());
    TVAQClassInfo* InfoPtr = &Info;
    IVAQClass* Made = Broker->Create(ID, Parent, InfoPtr, 0);
    auto* Object = dynamic_cast<IBlockObject*>(Made);
    if (Object == nullptr) {
        delete Made;
        return nullptr;
    }
    if (Object->GetID() != static_cast<uint32_t>(ExtraDataFileManagerID))
        Object->SetID(ExtraDataFileManagerID, sidQuiet);
    return Object;
}

// Whether the message's object path is the one-element path 3.
bool IsPathThree(IVAQResultInfo* Message) {
    IUID* Path = Message->GetUIDAuto()->GetIDPath();
    const TIDsVector* IDs = Path != nullptr ? Path->AsIDVector() : nullptr;
    if (IDs == nullptr)
        return false;
    const std::deque<unsigned int> Snapshot = IDs->Snapshot();
    return Snapshot.size() == 1 && Snapshot.front() == 3;
}

} // namespace

TExtraData::TExtraData(IBlockObject* Parent, uint32_t ID)
    : TPXObject(Parent, ID, false, 0),
      FClipboard(this, 2),
      FData(std::make_unique<TExtraDataData>(this)),
      FObjectsIndex(std::make_unique<TPXObjectVec>(&ClassID_THexUintIDs, this, 5, u"ObjectsIndex", 0)),
      FFileManager(MakeFileManager(this)) {}

TExtraData::~TExtraData() {
    delete FFileManager;
    FFileManager = nullptr;
    FData->FResultInfos.DeleteAll();
    FData.reset();
    FObjectsIndex->DeleteAll();
    FObjectsIndex.reset();
}

IItemIDProviding* TExtraData::GetFileManager() {
    return FFileManager != nullptr ? dynamic_cast<IItemIDProviding*>(FFileManager) : nullptr;
}

IPXFileManager* TExtraData::GetResourceFileStore() {
    return FFileManager != nullptr ? dynamic_cast<IPXFileManager*>(FFileManager) : nullptr;
}

int16_t TExtraData::DoIOObject(TBlockFilter* Filter) {
    StreamValuesBlock(Filter, [](TBlockFilter*) {});
    const uint32_t Flags = Filter->GetFlags();
    if ((Flags & bffValuesOnly) != 0)
        return Filter->GetResult();
    const bool Reading = Filter->GetState() == bfsReading;
    auto Child = [Filter](const char16_t* Name, IBlockObject* Object) {
        if (Filter->GetResult() >= bfrFirstError)
            return;
        IBlockObject* Target = Object;
        Filter->DoIONamedBO(Name, Target, 0);
    };
    Child(u"&Clipboard", &FClipboard);
    if ((Flags & ExtraDataNoResultsFlags) == 0) {
        // A file written without them holds none.
        if (!Reading || Filter->PeekNextBlockID() == ExtraDataResultsID)
            Child(u"&(FData->FResultInfos)", &FData->FResultInfos);
        else
            FData->FResultInfos.DeleteAll();
    }
    Child(u"&ObjectsIndices", FObjectsIndex.get());
    if (FFileManager != nullptr)
        Child(u"FileManager", FFileManager);
    else if (Reading && Filter->GetResult() < bfrFirstError && Filter->PeekNextBlockID() == ExtraDataFileManagerID)
        Filter->SkipBlock(ExtraDataFileManagerID, false);
    if (Reading) {
        TVAQResultInfos& Results = FData->FResultInfos;
        for (uint32_t Index = Results.Size(); Index-- > 0;)
            if (IVAQResultInfo* Message = Results.GetMessage(Index); Message != nullptr && IsPathThree(Message))
                Results.Delete(Index);
    }
    return Filter->GetResult();
}

// ---- objects index

IBOBaseVector* TExtraData::FindDeviceList(uint16_t ListID, uint8_t Device) {
    IPXProject* Project = GetProject();
    IBaseDevice* Found = Project != nullptr ? Project->GetDeviceByID(Device) : nullptr;
    auto* DeviceObject = Found != nullptr ? dynamic_cast<IBlockObject*>(Found) : nullptr;
    IBlockObject* List = DeviceObject != nullptr ? DeviceObject->GetChildByID(ListID) : nullptr;
    return List != nullptr ? dynamic_cast<IBOBaseVector*>(List) : nullptr;
}

IUIntIDsTagged* TExtraData::GetObjectsIndexList(uint16_t ListID, uint8_t Device, uint8_t Variant) {
    const uint32_t BlockID = static_cast<uint32_t>(Device) * 256 + Variant;
    if (IBlockObject* Element = FObjectsIndex->GetByIDFast(BlockID)) {
        auto* IDs = dynamic_cast<IUIntIDsTagged*>(Element);
        if (IDs == nullptr)
            return nullptr;
        if (IDs->GetTag() != ListID) {
            VAQLog(ExtraDataWarnLog,
                   u"TExtraData::GetObjectsIndexList: the index list %u of device %u stands for list %u, not for %u",
                   Variant, Device, IDs->GetTag(), ListID);
            return nullptr;
        }
        return IDs;
    }
    IBOBaseVector* List = FindDeviceList(ListID, Device);
    if (List == nullptr)
        return nullptr;
    auto* Element = dynamic_cast<THexUintIDs*>(FObjectsIndex->Add(InvalidIndex));
    if (Element == nullptr)
        return nullptr;
    Element->SetID(BlockID, sidQuiet);
    Element->SetTag(ListID);
    const uint32_t Count = List->Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (IBlockObject* Object = List->GetByIndex(Index))
            Element->IDs().Insert(InvalidIndex, THexNum<unsigned int>(Object->GetID()));
    return Element;
}

void TExtraData::UpdateObjectsIndex(uint16_t ListID, uint8_t Device, uint16_t Mode, uint32_t ObjectID) {
    if ((Mode != 1 && Mode != 2) || FindDeviceList(ListID, Device) == nullptr)
        return;
    const uint32_t Count = FObjectsIndex->Size();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* Element = dynamic_cast<THexUintIDs*>(FObjectsIndex->GetByIndex(Index));
        if (Element == nullptr || Element->GetTag() != ListID || IndexDeviceOf(Element) != Device)
            continue;
        THexUintIDs::TIDVector& IDs = Element->IDs();
        if (Mode == 1) {
            IDs.Insert(InvalidIndex, THexNum<unsigned int>(ObjectID));
        } else if (auto It = IDs.GetIterator(THexNum<unsigned int>(ObjectID)); It != IDs.End()) {
            IDs.Delete(It);
        }
    }
}

void TExtraData::SyncObjectsIndex(uint16_t ListID, uint8_t Device) {
    IBOBaseVector* List = FindDeviceList(ListID, Device);
    if (List == nullptr)
        return;
    // The ids the device list holds, ascending and once each.
    std::vector<uint32_t> Listed;
    const uint32_t ListCount = List->Size();
    Listed.reserve(ListCount);
    for (uint32_t Index = 0; Index < ListCount; ++Index)
        if (IBlockObject* Object = List->GetByIndex(Index))
            Listed.push_back(Object->GetID());
    std::sort(Listed.begin(), Listed.end());
    Listed.erase(std::unique(Listed.begin(), Listed.end()), Listed.end());

    const uint32_t Count = FObjectsIndex->Size();
    std::vector<uint8_t> Seen;
    std::vector<uint32_t> Kept;
    for (uint32_t Index = 0; Index < Count; ++Index) {
        auto* Element = dynamic_cast<THexUintIDs*>(FObjectsIndex->GetByIndex(Index));
        if (Element == nullptr || Element->GetTag() != ListID || IndexDeviceOf(Element) != Device)
            continue;
        const std::vector<uint32_t> Values = IndexValuesOf(Element->IDs());
        // From the end: the last occurrence of a listed id stays, every other occurrence and every
        // id the list lacks goes.
        Seen.assign(Listed.size(), 0);
        Kept.clear();
        for (auto It = Values.rbegin(); It != Values.rend(); ++It) {
            auto At = std::lower_bound(Listed.begin(), Listed.end(), *It);
            if (At == Listed.end() || *At != *It)
                continue;
            uint8_t& Mark = Seen[static_cast<size_t>(At - Listed.begin())];
            if (Mark == 0) {
                Mark = 1;
                Kept.push_back(*It);
            }
        }
        std::reverse(Kept.begin(), Kept.end());
        // The listed ids the element lacks, ascending.
        for (size_t At = 0; At < Listed.size(); ++At)
            if (Seen[At] == 0)
                Kept.push_back(Listed[At]);
        if (Kept == Values)
            continue;
        THexUintIDs::TIDVector& IDs = Element->IDs();
        IDs.Clear();
        for (uint32_t Value : Kept)
            IDs.Insert(InvalidIndex, THexNum<unsigned int>(Value));
    }
}

void TExtraData::CopyObjectsIndexDevice(uint8_t From, uint8_t To) {
    if (From == To)
        return;
    std::vector<THexUintIDs*> Sources;
    const uint32_t Count = FObjectsIndex->Size();
    for (uint32_t Index = 0; Index < Count; ++Index)
        if (auto* Element = dynamic_cast<THexUintIDs*>(FObjectsIndex->GetByIndex(Index));
            Element != nullptr && IndexDeviceOf(Element) == From)
            Sources.push_back(Element);
    for (THexUintIDs* Source : Sources) {
        auto* Copy = dynamic_cast<THexUintIDs*>(FObjectsIndex->Add(InvalidIndex));
        if (Copy == nullptr)
            return;
        Copy->SetID(static_cast<uint32_t>(To) * 256 + (Source->GetID() & 0xFF), sidQuiet);
        Copy->SetTag(Source->GetTag());
        Copy->IDs().CopyFrom(&Source->IDs());
    }
}

} // namespace Pxd_ns
