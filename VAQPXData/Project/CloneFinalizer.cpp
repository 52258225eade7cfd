// TCloneDeviceFinalizer: the pending clones, the cache of serialised drafts and the run that produces the clones'
// device files through a working console.
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "VAQData/Identifiers/ItemIDProvider.h"
#include "VAQData/Identifiers/ItemRegisterIntf.h"
#include "VAQPXData/Devices/BaseDevice.h"
#include "VAQPXData/Devices/CloneDeviceConfig.h"
#include "VAQPXData/Project/PXProject.h"
#include "VAQPXData/Project/ProjectData.h"
#include "VAQUtil/VAQProgress.h"

#include <utility>
#include <vector>

namespace Pxd_ns {

using namespace Bo_ns;

namespace {

// Runs the action when the scope ends, also through an exception.
template <class F>
class TFinalizerScope {
public:
    explicit TFinalizerScope(F Action) : FAction(std::move(Action)) {}
    ~TFinalizerScope() { FAction(); }
    TFinalizerScope(const TFinalizerScope&) = delete;
    TFinalizerScope& operator=(const TFinalizerScope&) = delete;

private:
    F FAction;
};

TItemIDProvider* FinalizerProviderOf(TBaseDevice& Device) {
    IItemIDProvider* Provider = Device.GetItemIDProvider();
    return Provider != nullptr ? dynamic_cast<TItemIDProvider*>(Provider) : nullptr;
}

void FinalizerSetProviderID(TBaseDevice& Device, uint32_t ID) {
    if (TItemIDProvider* Provider = FinalizerProviderOf(Device))
        Provider->SetID(ID);
}

TBaseDevice* FinalizerCloneOf(TPXProject& Project, uint32_t ID) {
    IBlockObject* Element = Project.GetCloneDevices()->GetByID(ID);
    auto* Device = Element != nullptr ? dynamic_cast<TBaseDevice*>(Element) : nullptr;
    return Device != nullptr && Device->GetDeviceKind() == 12 ? Device : nullptr;
}

} // namespace

// ---- cache entry

TMemoryStreamObject::TMemoryStreamObject() : Stream(std::make_unique<Platform::TMemoryStream>()) {}

TMemoryStreamObject::TMemoryStreamObject(const TMemoryStreamObject& Other)
    : Stream(std::make_unique<Platform::TMemoryStream>()),
      Written(Other.Written),
      ExportedChange(Other.ExportedChange),
      ExportedCount(Other.ExportedCount),
      AppliedChange(Other.AppliedChange),
      AppliedCount(Other.AppliedCount),
      Applied(Other.Applied) {
    const int64_t Position = Other.Stream->Position();
    Other.Stream->SetPosition(0);
    Stream->CopyFrom(*Other.Stream, 0);
    Other.Stream->SetPosition(Position);
}

TMemoryStreamObject::~TMemoryStreamObject() = default;

// ---- finalizer

TCloneDeviceFinalizer::TCloneDeviceFinalizer(IPXProject* Project)
    : FProject(Project), FData(std::make_unique<TCloneFinalizerData>()) {}

TCloneDeviceFinalizer::~TCloneDeviceFinalizer() = default;

void TCloneDeviceFinalizer::Clear() {
    FData->Pending.clear();
}

bool TCloneDeviceFinalizer::SetPending(uint32_t CloneID, bool Add) {
    if (!Add)
        return FData->Pending.erase(CloneID) != 0;
    auto* Project = FProject != nullptr ? dynamic_cast<TPXProject*>(FProject) : nullptr;
    if (Project == nullptr || FinalizerCloneOf(*Project, CloneID) == nullptr)
        return false;
    FData->Pending.insert(CloneID);
    return true;
}

void TCloneDeviceFinalizer::SerializeDraft(TBaseDevice& Draft, Platform::TMemoryStream& Stream) {
    Stream.SetSize(0);
    if (Draft.WriteToStream(&Stream, nullptr) >= bfrFirstError)
        Stream.SetSize(0);
}

int16_t TCloneDeviceFinalizer::ReadDraftInto(TBaseDevice& Working, Platform::TMemoryStream& Stream) {
    Stream.SetPosition(0);
    return Working.ReadFromStream(&Stream, nullptr);
}

bool TCloneDeviceFinalizer::ExportWorking(TBaseDevice& Working, Platform::TStream& Target, bool Rewrite) {
    return Working.ExportDevice(&Target, 0, 0, 0, Rewrite);
}

uint32_t TCloneDeviceFinalizer::FinalizeClones(bool Rewrite) {
    const std::vector<uint32_t> Pending(FData->Pending.begin(), FData->Pending.end());
    const auto PendingCount = static_cast<uint32_t>(Pending.size());
    Vaqinfo_ns::TOPMRunable Main;
    Main.Start(u"Cloning devices...", PendingCount);
    if (PendingCount == 0) {
        Main.SetText(u"Nothing todo...");
        Main.Finish(true);
        return 0;
    }
    auto* Project = FProject != nullptr ? dynamic_cast<TPXProject*>(FProject) : nullptr;
    uint32_t Done = 0;
    TBaseDevice* Working = nullptr;
    bool Failed = false;
    // The working device goes and the main task ends, also when an exception leaves the walk.
    TFinalizerScope EndRun([&] {
        if (Working != nullptr && Project != nullptr)
            Project->GetNetDevices()->Delete(static_cast<IBlockObject*>(static_cast<TPXObject*>(Working)));
        Main.Finish(!Failed && Done == PendingCount);
    });
    Failed = true;
    if (Project == nullptr)
        return 0;
    for (const uint32_t ID : Pending) {
        if (Working == nullptr) {
            IBlockObject* Made = Project->GetNetDevices()->Add(InvalidIndex);
            Working = Made != nullptr ? dynamic_cast<TBaseDevice*>(Made) : nullptr;
            if (Working == nullptr) {
                // No working console: nothing can be produced in this run.
                if (Made != nullptr)
                    Project->GetNetDevices()->Delete(Made);
                return Done = 0;
            }
            FinalizerSetProviderID(*Working, WorkingDeviceID);
        }
        TBaseDevice* Clone = FinalizerCloneOf(*Project, ID);
        auto* Settings = Clone != nullptr ? dynamic_cast<TCloneDeviceConfig*>(Clone->GetCloneConfig()) : nullptr;
        TBaseDevice* Draft = Settings != nullptr ? Settings->GetDraftDevice() : nullptr;
        if (Draft == nullptr)
            continue;
        TMemoryStreamObject& Entry = FData->Cache[Draft->GetID()];
        const uint32_t Change = Draft->GetLastChange();
        const uint64_t Count = Draft->GetChangeCount();
        if (!Entry.Written || Change != Entry.ExportedChange || Count != Entry.ExportedCount) {
            SerializeDraft(*Draft, *Entry.Stream);
            Entry.Written = true;
            Entry.ExportedChange = Change;
            Entry.ExportedCount = Count;
        }
        // Current: produced from the entry's state, which is the draft's now; an empty file never is.
        const bool Current =
            Settings->GetConfigData()->Size() != 0 &&
            Settings->AsPropertyManager()->GetPropValue<uint32_t>(u"DraftChangeTime") == Entry.ExportedChange &&
            Settings->GetDraftChangeCount() == Entry.ExportedCount && Entry.Applied && Change == Entry.AppliedChange &&
            Count == Entry.AppliedCount;
        if (Current) {
            ++Done;
            Vaqinfo_ns::OPMAddInfo(Platform::Format(u"Clone '%s' is up to date", Clone->GetName()));
            continue;
        }
        if (Rebuild(*Clone, *Draft, *Working, Entry, Rewrite))
            ++Done;
    }
    Failed = false;
    return Done;
}

bool TCloneDeviceFinalizer::Rebuild(TBaseDevice& Clone, TBaseDevice& Draft, TBaseDevice& Working,
                                    TMemoryStreamObject& Entry, bool Rewrite) {
    auto& Settings = *static_cast<TCloneDeviceConfig*>(Clone.GetCloneConfig());
    Vaqinfo_ns::TOPMRunable Task;
    bool Success = false;
    Task.Start(Platform::Format(u"Cloning '%s' as '%s'", Draft.GetName(), Clone.GetName()), 2);
    IItemRegister* Register = FProject->AsIR();
    const uint32_t CloneID = Clone.GetID();
    FinalizerSetProviderID(Clone, RebuildingCloneID);
    // Both ids come back and the task ends whatever happens below.
    TFinalizerScope Restore([&] {
        FinalizerSetProviderID(Working, WorkingDeviceID);
        FinalizerSetProviderID(Clone, CloneID);
        Task.Finish(Success);
    });
    {
        if (Register != nullptr)
            Register->SetNoIDCheck(true);
        TFinalizerScope Resume([Register] {
            if (Register != nullptr)
                Register->SetNoIDCheck(false);
        });
        ReadDraftInto(Working, *Entry.Stream);
    }
    Working.AsEditObject()->SetLabel(Clone.GetLabel());
    Working.SetPropValue(u"SendLogicControl", uint32_t{0});
    Task.Step(1);
    FinalizerSetProviderID(Working, CloneID);
    Platform::TStream* Target = Settings.GetConfigData();
    const bool Written = ExportWorking(Working, *Target, Rewrite) && Target->Size() != 0;
    if (Written) {
        Settings.SetPropValue(u"DraftChangeTime", Entry.ExportedChange);
        Settings.SetDraftChangeCount(Entry.ExportedCount);
        Entry.AppliedChange = Draft.GetLastChange();
        Entry.AppliedCount = Draft.GetChangeCount();
        Entry.Applied = true;
        Success = true;
    }
    Task.Step(1);
    return Written;
}

} // namespace Pxd_ns
