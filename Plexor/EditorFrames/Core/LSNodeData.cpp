// The logic source tree's node model: its extraction from the project, the acceptance cache and the visibility walk.
#include "Plexor/EditorFrames/Core/LSNodeData.h"

#include "Platform/Format.h"
#include "Plexor/EditorFrames/Core/AudioSourceCollection.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQPXData/Base/PXObject.h"
#include "VAQPXData/Ids/LogicID.h"
#include "VAQPXData/Ids/ProviderIDTables.h"
#include "VAQPXData/Intf/DeviceIntf.h"
#include "VAQPXData/Intf/KeyIntf.h"
#include "VAQPXData/Intf/LogicIntf.h"
#include "VAQPXData/Intf/MixerIntf.h"
#include "VAQPXData/Intf/PXProjectIntf.h"

#include <array>
#include <memory>

namespace Editorframes_ns {

namespace {

// The categories of a device, by index into their texts.
enum : int {
    CatChannelOff = 0,
    CatCardGPIs = 1,
    CatUnitGPIs = 2,
    CatLogicFunctions = 3,
    CatSystemFunctions = 4,
    CatMixerFunctions = 5,
    CatGenericTFT = 10,
    CatCleanFeeds = 11,
    CatCount = 24,
};
// The fixed root entries.
constexpr uint32_t FixedCount = 3;
constexpr uint32_t ChannelOffNumber = 29;
// Provider kinds that are not per device category.
constexpr uint8_t KindGlobalResourceSubscriber = 22;
constexpr uint8_t KindGlobalLogic = 24;
constexpr uint8_t KindSystemFct = 9;
constexpr uint8_t KindFaderChOff = 25;
constexpr uint8_t KindKey = 1;
constexpr uint8_t NoCategory = 255;

// The category of a provider kind (NoCategory: none of a device's lists).
constexpr std::array<uint8_t, 32> CategoryOfKind = {
    NoCategory, NoCategory, 1,          13,         17, 15, 3,  14,         16, NoCategory, 5,
    8,          6,          7,          11,         11, 11, 11, NoCategory, 12, 19,         20,
    NoCategory, 18,         NoCategory, NoCategory, 21, 2,  9,  22,         23, NoCategory};

// Categories that list one mixer's objects.
bool IsMixerCategory(uint8_t Category) {
    return Category == CatMixerFunctions || (Category >= CatCleanFeeds && Category <= 18);
}

// The mixer categories as a mixer node shows them, in their order.
constexpr std::array<uint8_t, 9> MixerNodeCategories = {CatMixerFunctions, CatCleanFeeds, 12, 13, 14, 15, 16, 17, 18};

// Makes leaves of logic-id values, their patterns read through an id that lies in the device.
class TLeafMaker {
public:
    explicit TLeafMaker(Bo_ns::IBlockObject* Device) : FID(std::make_unique<Pxd_ns::TLogicID>(Device)) {}
    // The text (none: the id's own display text).
    TLSNode Make(uint32_t Value, const UnicodeString& Text, bool Labelled) {
        TLSNode Leaf;
        Leaf.LogicValue = Value;
        Leaf.Labelled = Labelled;
        FID->SetValue(Value);
        Leaf.Text = Text.IsEmpty() ? FID->GetText(false, false, nullptr) : Text;
        Leaf.Pattern = Pxd_ns::TLogicSourcePattern(FID.get());
        Leaf.NodeType = Leaf.Pattern.Kind < LSLeafLimit ? Leaf.Pattern.Kind : 31;
        return Leaf;
    }

private:
    std::unique_ptr<Pxd_ns::TLogicID> FID;
};

TLSNode Group(const UnicodeString& Text, uint8_t Type) {
    TLSNode Node;
    Node.Text = Text;
    Node.NodeType = Type;
    return Node;
}

struct TProviderLeaf {
    uint8_t Kind;
    uint8_t Mixer;
    uint32_t Value;
    UnicodeString Text;
    Bo_ns::IBlockObject* Owner;
};

// The providers of an address space: a device's, or the project's (DeviceBlock null).
std::vector<TProviderLeaf> ReadProviders(Pxd_ns::IAllocProvider* Space, Bo_ns::IBlockObject* DeviceBlock) {
    std::vector<TProviderLeaf> Leaves;
    Pxd_ns::TLogicProviderIDs* Registry = Space != nullptr ? Space->GetLogicProviderIDs() : nullptr;
    if (Registry == nullptr)
        return Leaves;
    for (const auto& Entry : Registry->Snapshot("TVAQLogicTreeBuilder::ExtractLogicSources")) {
        Pxd_ns::ILogicProviderID* Provider = Entry.Provider;
        Pxd_ns::IPXObject* Owner = Provider->GetOwner();
        Bo_ns::IBlockObject* OwnerBlock = Owner != nullptr ? Owner->AsBlockObject() : nullptr;
        const uint8_t Mixer =
            OwnerBlock != nullptr && DeviceBlock != nullptr ? ASMixerNumberOf(OwnerBlock, DeviceBlock) : ASAnyMixer;
        // A source names itself; a provider without owner by its own text.
        Leaves.push_back({Provider->GetLogicKind(), Mixer, Provider->GetLogicID(),
                          Owner != nullptr ? Owner->GetName() : Provider->GetText(false), OwnerBlock});
    }
    return Leaves;
}

std::vector<TProviderLeaf> ReadProviders(Pxd_ns::IBaseDevice& Device) {
    return ReadProviders(dynamic_cast<Pxd_ns::IAllocProvider*>(&Device), dynamic_cast<Bo_ns::IBlockObject*>(&Device));
}

UnicodeString CarrierText(Pxd_ns::IKeyCarrier& Carrier) {
    if (dynamic_cast<Pxd_ns::IKeyCarrierCollector*>(&Carrier) != nullptr ||
        dynamic_cast<Pxd_ns::IVirtualKeysCarrier*>(&Carrier) != nullptr)
        return u"Virtual Keys";
    if (auto* Impl = dynamic_cast<Pxd_ns::IKeyCarrierImpl*>(&Carrier); Impl != nullptr && Impl->GetIOUnit()) {
        auto* Unit = dynamic_cast<Pxd_ns::IPXObject*>(Impl->GetIOUnit());
        if (Unit != nullptr) {
            UnicodeString Second;
            if (Bo_ns::IVAQPropertyManager* Properties = Unit->AsPropertyManager();
                Properties != nullptr && Properties->HasProperty(u"SecondName", false))
                Second = Properties->GetPropText(u"SecondName", nullptr, u"");
            return Unit->GetName() + u" " + Second;
        }
    }
    Pxd_ns::IPXObject* Object = Carrier.AsPXObject();
    return Object != nullptr ? Object->GetName() : UnicodeString(u"?");
}

TLSNode CarrierNode(Pxd_ns::IKeyCarrier& Carrier, TLeafMaker& Leaves) {
    TLSNode Node = Group(CarrierText(Carrier), LSCarrierNode);
    const UnicodeString CarrierKeyName = Carrier.AsPXObject() != nullptr ? Carrier.AsPXObject()->GetName() : u"";
    const uint32_t Count = Carrier.GetKeyCount();
    for (uint32_t Index = 0; Index < Count; ++Index) {
        Pxd_ns::IKey* Key = Carrier.GetKeyByIndex(Index);
        if (Key == nullptr)
            continue;
        Pxd_ns::ILogicIDProviding* Providing = Key->AsLogicIDProviding();
        Pxd_ns::ILogicProviderID* Provider = Providing != nullptr && Providing->GetLogicProviderCount(0) > 0
                                                 ? Providing->GetLogicProvider(0, 0)
                                                 : nullptr;
        bool Labelled = false;
        const UnicodeString Text = LSKeyText(Key->GetKeyType(), Index, Key->GetKeyNumber(), CarrierKeyName,
                                             Key->GetKeyLabel(), Key->GetFunctionID() != 0, Labelled);
        Node.Children.push_back(Leaves.Make(Provider != nullptr ? Provider->GetLogicID() : 0, Text, Labelled));
    }
    return Node;
}

TLSNode BuiltInsNode(const UnicodeString& Text, const std::vector<uint32_t>& Numbers, Pxd_ns::IBaseDevice& Device,
                     TLeafMaker& Leaves) {
    TLSNode Node = Group(Text, LSCategoryNode);
    const uint32_t DeviceBits = ASDeviceNumber(&Device) << 24;
    for (uint32_t Number : Numbers) {
        const uint16_t Address = Device.GetSystemLogicAddress(Number);
        const UnicodeString LeafText = Address != 0 ? UnicodeString() : Platform::Format(u"System %u", Number);
        Node.Children.push_back(Leaves.Make(Address != 0 ? DeviceBits | Address : 0, LeafText, true));
    }
    return Node;
}

// The device's categories (with one mixer, that mixer's categories; with more, none of them).
std::vector<TLSNode> CategoryNodes(Pxd_ns::IBaseDevice& Device, const std::vector<TProviderLeaf>& Providers,
                                   size_t MixerCount, TLeafMaker& Leaves) {
    const auto& Texts = LSDeviceCategoryTexts();
    std::vector<TLSNode> Nodes;
    for (int Category = 0; Category < CatCount; ++Category)
        Nodes.push_back(Group(Texts[static_cast<size_t>(Category)], LSCategoryNode));
    // "Channel OFF" is itself the leaf of built-in 29.
    const uint16_t OffAddress = Device.GetSystemLogicAddress(ChannelOffNumber);
    TLSNode Off =
        Leaves.Make(OffAddress != 0 ? ASDeviceNumber(&Device) << 24 | OffAddress : 0, Texts[CatChannelOff], true);
    Off.NodeType = KindFaderChOff;
    Nodes[CatChannelOff] = std::move(Off);
    Nodes[CatSystemFunctions] = BuiltInsNode(Texts[CatSystemFunctions], LSSystemFunctionNumbers(), Device, Leaves);
    Nodes[CatGenericTFT] = BuiltInsNode(Texts[CatGenericTFT], LSGenericTFTNumbers(), Device, Leaves);
    for (const TProviderLeaf& Leaf : Providers) {
        const uint8_t Category = CategoryOfKind[Leaf.Kind & 31];
        if (Category == NoCategory || (IsMixerCategory(Category) && MixerCount != 1))
            continue;
        Nodes[Category].Children.push_back(Leaves.Make(Leaf.Value, Leaf.Text, true));
    }
    return Nodes;
}

TLSNode MixerNode(Pxd_ns::IBaseDevice& Device, Pxd_ns::IVirtualMixer& Mixer,
                  const std::vector<TProviderLeaf>& Providers, size_t MixerCount, TLeafMaker& Leaves) {
    TLSNode Node = Group(Mixer.GetMixerName(), LSMixerNode);
    const uint8_t Number = Mixer.GetMixerNumber();
    if (auto* Keys = dynamic_cast<Pxd_ns::IDeviceKeys*>(&Device)) {
        const uint32_t Count = Keys->CountKeyCarriers(Number);
        for (uint32_t Index = 0; Index < Count; ++Index)
            if (Pxd_ns::IKeyCarrier* Carrier = Keys->GetKeyCarrier(Index, Number))
                Node.Children.push_back(CarrierNode(*Carrier, Leaves));
    }
    const auto& Texts = LSDeviceCategoryTexts();
    for (uint8_t Category : MixerNodeCategories) {
        TLSNode Cat = Group(Texts[Category], LSCategoryNode);
        if (MixerCount >= 2)
            for (const TProviderLeaf& Leaf : Providers)
                if (CategoryOfKind[Leaf.Kind & 31] == Category && Leaf.Mixer == Number)
                    Cat.Children.push_back(Leaves.Make(Leaf.Value, Leaf.Text, true));
        Node.Children.push_back(std::move(Cat));
    }
    return Node;
}

// A console's children: key carriers (those of no mixer, or all with one mixer), categories, mixer nodes.
std::vector<TLSNode> ConsoleChildren(Pxd_ns::IBaseDevice& Device, const std::vector<TProviderLeaf>& Providers,
                                     TLeafMaker& Leaves) {
    std::vector<TLSNode> Children;
    const std::vector<Pxd_ns::IVirtualMixer*> Mixers = ASMixers(Device);
    if (auto* Keys = dynamic_cast<Pxd_ns::IDeviceKeys*>(&Device)) {
        const uint8_t Filter = Mixers.size() >= 2 ? 254 : ASAnyMixer;
        const uint32_t Count = Keys->CountKeyCarriers(Filter == 254 ? ASAnyMixer : Filter);
        for (uint32_t Index = 0; Index < Count; ++Index) {
            Pxd_ns::IKeyCarrier* Carrier = Keys->GetKeyCarrier(Index, ASAnyMixer);
            if (Carrier == nullptr)
                continue;
            // With several mixers a mixer's carriers go under its node.
            if (Filter == 254) {
                Pxd_ns::IPXObject* Object = Carrier->AsPXObject();
                Bo_ns::IBlockObject* Block = Object != nullptr ? Object->AsBlockObject() : nullptr;
                if (Block != nullptr &&
                    ASMixerNumberOf(Block, dynamic_cast<Bo_ns::IBlockObject*>(&Device)) != ASAnyMixer)
                    continue;
            }
            Children.push_back(CarrierNode(*Carrier, Leaves));
        }
    }
    for (TLSNode& Node : CategoryNodes(Device, Providers, Mixers.size(), Leaves))
        Children.push_back(std::move(Node));
    if (Mixers.size() >= 2)
        for (Pxd_ns::IVirtualMixer* Mixer : Mixers)
            Children.push_back(MixerNode(Device, *Mixer, Providers, Mixers.size(), Leaves));
    return Children;
}

bool IsConsole(Pxd_ns::IBaseDevice* Device) {
    return Device != nullptr && Device->GetDeviceKind() == LSConsoleKind;
}

// The fixed entries: the none leaf, the global logics and the global resources (one node per resource).
void AddFixedEntries(std::vector<TLSNode>& Roots, Pxd_ns::IPXProject& Project) {
    TLSNode None = Group(u"(none)", 0);
    Roots.push_back(std::move(None));
    TLSNode Logics = Group(u"Global Logics", LSFixedGroup);
    TLSNode Resources = Group(u"Global Resources", LSFixedGroup);
    if (Pxd_ns::IPXObject* Root = Project.AsPXO()) {
        TLeafMaker Leaves(Root->AsBlockObject());
        for (const TProviderLeaf& Leaf : ReadProviders(Root->GetAllocProvider(), nullptr)) {
            if (Leaf.Kind == KindGlobalLogic) {
                Logics.Children.push_back(Leaves.Make(Leaf.Value, Leaf.Text, true));
            } else if (Leaf.Kind == KindGlobalResourceSubscriber) {
                // The subscriber's resource is its owner's parent.
                Bo_ns::IBlockObject* Resource = Leaf.Owner != nullptr ? Leaf.Owner->GetParent() : nullptr;
                auto* Named = dynamic_cast<Pxd_ns::IPXObject*>(Resource);
                const UnicodeString Text = Named != nullptr ? Named->GetName() : UnicodeString(u"?");
                auto It = std::find_if(Resources.Children.begin(), Resources.Children.end(),
                                       [&](const TLSNode& Node) { return Node.Text == Text; });
                if (It == Resources.Children.end())
                    It = Resources.Children.insert(Resources.Children.end(), Group(Text, LSFixedGroup));
                It->Children.push_back(Leaves.Make(Leaf.Value, Leaf.Text, true));
            }
        }
    }
    Roots.push_back(std::move(Logics));
    Roots.push_back(std::move(Resources));
}

} // namespace

const std::vector<UnicodeString>& LSDeviceCategoryTexts() {
    static const std::vector<UnicodeString> Texts = {u"Channel OFF",
                                                     u"GPIs",
                                                     u"GPIs",
                                                     u"Logic Functions",
                                                     u"System Functions",
                                                     u"Mixer Functions",
                                                     u"Logic Delays",
                                                     u"Level Detects",
                                                     u"Correlation Detects",
                                                     u"Clock Logics",
                                                     u"Generic for TFT",
                                                     u"Clean Feeds",
                                                     u"Fader Starts (Fader)",
                                                     u"Fader Starts (Channel)",
                                                     u"PFL (Fader)",
                                                     u"PFL (Channel)",
                                                     u"Fader Function (Fader)",
                                                     u"Fader Function 1 (Channel)",
                                                     u"Fader Function 2 (Channel)",
                                                     u"Talkback Sources",
                                                     u"Talkback Destinations",
                                                     u"Selector Logics",
                                                     u"Status Logics",
                                                     u"Logic Ports"};
    return Texts;
}

const std::vector<uint32_t>& LSSystemFunctionNumbers() {
    static const std::vector<uint32_t> Numbers = {0, 1, 2, 3, 17, 18, 19, 20, 21, 22, 23, 24, 4, 5, 25, 26, 27};
    return Numbers;
}

const std::vector<uint32_t>& LSGenericTFTNumbers() {
    static const std::vector<uint32_t> Numbers = {10, 11, 12, 13, 14, 15, 16, 6, 7, 8, 9, 28};
    return Numbers;
}

UnicodeString LSKeyText(uint32_t KeyType, uint32_t Index, int32_t Number, const UnicodeString& CarrierKeyName,
                        const UnicodeString& Label, bool HasFunction, bool& Labelled) {
    UnicodeString Text = KeyType == 11  ? Platform::Format(u"V%u", Index + 1)
                         : KeyType == 8 ? CarrierKeyName
                                        : Platform::Format(u"Key %i", Number);
    Labelled = false;
    if (!Label.IsEmpty()) {
        Text += u": " + Label;
        Labelled = true;
    } else if (KeyType == 5 && HasFunction) {
        Text += u": ?";
        Labelled = true;
    }
    return Text;
}

bool TLogicAcceptCache::Accepts(const Pxd_ns::TLogicSourcePattern& Pattern,
                                const Pxd_ns::TLogicSourceRequirement& Requirement,
                                const UnicodeString& RequirementText) {
    std::u16string Key(Pattern.Pattern);
    Key += u'|';
    Key += std::u16string_view(RequirementText);
    if (const auto It = FResults.find(Key); It != FResults.end())
        return It->second;
    ++FTests;
    const bool Result = Requirement.Accepts(Pattern);
    FResults.emplace(std::move(Key), Result);
    return Result;
}

namespace {

struct TWalk {
    const Pxd_ns::TLogicSourceRequirement& Requirement;
    const UnicodeString RequirementText;
    bool HideUnlabeled;
    TLogicAcceptCache& Cache;
    const std::function<bool()>& Cancelled;

    // False when cancelled.
    bool Visit(TLSNode& Node) {
        if (Cancelled && Cancelled())
            return false;
        const bool Accepted =
            Node.NodeType > 64 || Node.Pattern.Kind == 0 || Cache.Accepts(Node.Pattern, Requirement, RequirementText);
        bool Visible = Accepted;
        if (Node.NodeType >= 33) {
            bool AnyChild = false;
            for (TLSNode& Child : Node.Children) {
                if (!Visit(Child))
                    return false;
                AnyChild = AnyChild || Child.Visible;
            }
            Visible = Accepted && AnyChild;
        } else if (HideUnlabeled && !Node.Labelled) {
            Visible = false;
        }
        Node.Visible = Visible;
        return true;
    }
};

} // namespace

bool FilterLogicTree(std::vector<TLSNode>& Roots, const Pxd_ns::TLogicSourceRequirement& Requirement,
                     bool HideUnlabeled, TLogicAcceptCache& Cache, const std::function<bool()>& Cancelled,
                     const std::function<void(uint32_t)>& Progress) {
    TWalk Walk{Requirement, Requirement.ToText(), HideUnlabeled, Cache, Cancelled};
    uint32_t Last = 0;
    for (size_t Index = 0; Index < Roots.size(); ++Index) {
        const auto Percent = static_cast<uint32_t>(Index * 100 / Roots.size());
        if (Percent != Last && Progress) {
            Last = Percent;
            Progress(Percent);
        }
        TLSNode& Root = Roots[Index];
        // A fixed group is offered even when empty; the none entry always.
        if (!Walk.Visit(Root))
            return false;
        if (Index < FixedCount && Root.NodeType == LSFixedGroup)
            Root.Visible = true;
    }
    return true;
}

std::vector<TLSNode> ExtractLogicSources(Pxd_ns::IPXProject* Project, const TLogicTargetRecord& Target) {
    std::vector<TLSNode> Roots;
    if (Project == nullptr || (Target.Flags & LogicFrmTargeted) == 0)
        return Roots;
    TASDeviceCollection Devices;
    Devices.Fetch(Project);
    if ((Target.Flags & LogicFrmAllDevices) != 0) {
        AddFixedEntries(Roots, *Project);
        for (Pxd_ns::IBaseDevice* Device : Devices.Devices()) {
            TLSNode Node = Group(ASDeviceName(Device), LSDeviceNode);
            if (IsConsole(Device)) {
                TLeafMaker Leaves(dynamic_cast<Bo_ns::IBlockObject*>(Device));
                Node.Children = ConsoleChildren(*Device, ReadProviders(*Device), Leaves);
            }
            Roots.push_back(std::move(Node));
        }
        return Roots;
    }
    Pxd_ns::IBaseDevice* Device = Target.DeviceNumber != 0 ? Devices.Find(Target.DeviceNumber) : nullptr;
    if (!IsConsole(Device))
        return Roots;
    AddFixedEntries(Roots, *Project);
    TLeafMaker Leaves(dynamic_cast<Bo_ns::IBlockObject*>(Device));
    for (TLSNode& Node : ConsoleChildren(*Device, ReadProviders(*Device), Leaves))
        Roots.push_back(std::move(Node));
    return Roots;
}

} // namespace Editorframes_ns
