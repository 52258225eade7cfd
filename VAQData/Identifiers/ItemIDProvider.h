// Item-id providers: TItemIDProvider, the id one object offers to others, and its data type TItemIDProviderDef.
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQClassInfo.h"
#include "VAQData/Core/VAQDataTypes.h"
#include "VAQData/Identifiers/ItemIDIntf.h"
#include "VAQData/Values/HexNum.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Bo_ns {

class IIDSpace;
class TVAQClassBroker;

inline constexpr TVAQClassID ClassID_TItemIDProvider{
    0x49EBDD21, 0x83EE, 0x4943, {0xA8, 0x6A, 0x5E, 0x2E, 0x6F, 0x85, 0x62, 0xA7}};

// Where a provider's id comes from.
enum : int32_t {
    ipkBlockID = 0,  // the owner's block id
    ipkNumber = 1,   // the provider's own stored number
    ipkComposed = 2, // the own stored number, made of two 16-bit halves at creation
};

// Parameters of the class info of a provider made by class.
enum : unsigned {
    ippItemRegister = 0, // pointer (kind 26): IItemRegister, or empty
    ippIDSpace = 1,      // pointer (kind 26): IIDSpace of the owner's container, or empty
    ippSchema = 2,       // pointer (kind 26): const TObjectIDSchema
    ippParent = 3,       // pointer (kind 26): the parent IItemIDProvider, or empty
    ippKind = 4,         // 32-bit kind (ipk*)
    ippObjectCount = 5,  // 8-bit count of the objects that follow
    ippObjects = 6,      // the objects (kind 29); for ipkComposed object 0 is the low, object 1 the high half
};

// Log category of providers, references and the item register.
inline constexpr uint32_t ItemIDLogCategory = 0x20000000;

// How many random draws a provider makes before it takes the lowest free id.
inline constexpr int ItemIDRandomTries = 64;

// The scheme, id space and register of a provider: one record for all providers with the same three,
// kept while one of them uses it. Never changed once made, so the register's worker jobs read it
// without a lock.
struct TItemIDProviderPlace {
    const TObjectIDSchema* Schema;
    IIDSpace* IDSpace;
    IItemRegister* Register;

    // The shared use of one record: takes it on construction (making it when it is new) and lets
    // it go on destruction (the last user frees it).
    class TRef {
    public:
        explicit TRef(const TItemIDProviderPlace& Place);
        ~TRef();
        TRef(const TRef&) = delete;
        TRef& operator=(const TRef&) = delete;
        const TItemIDProviderPlace* operator->() const noexcept { return FPlace; }

    private:
        const TItemIDProviderPlace* FPlace;
    };
};

// The id that one object (or a bare number) offers to the references of its scheme. It chooses
// new ids by its scheme's allocation mode and keeps the referring references in step when its id
// changes or it goes away. No lock of its own: id changes come from the editing and loading code;
// the item register's worker jobs read the id, the scheme, the state flags and the text.
//
// Every change of the id it makes, it reports to its register, which finds providers by value. An
// id that changed behind its back (the owner renumbered, a number read from a stream) is noticed
// at the next reading of the id and reported then, together with the warning that others may
// have changed the same way.
//
// Layout: every location and many other project objects hold a provider by value, so it is kept
// small. The watcher interface comes before the number part, so that the state flags sit in the
// tail padding of the number part; the scheme, id space and register, which thousands of
// providers of one list have in common, live in one shared record (TItemIDProviderPlace).
class TItemIDProvider : public IVAQClass,
                        public IItemIDProvider,
                        private IBlockIDWatcher,
                        public THexNum<unsigned int> {
public:
    static constexpr const TVAQClassID& ClassID = ClassID_TItemIDProvider;
    static constexpr const char* ClassName = "Bo_ns::TItemIDProvider";
    // Kind 0 for the owner's block id; enters the register but stays inactive until Register.
    // OwnerReports: the owner tells the provider of every change of its id itself (OwnerIDChanged),
    // so the provider need not watch it.
    TItemIDProvider(IBlockObject* Owner, IItemIDProvider* Parent, IItemRegister* ItemRegister,
                    const TObjectIDSchema* Schema, IIDSpace* IDSpace, bool OwnerReports = false);
    // Kind 1 for a bare number; enters the register active.
    TItemIDProvider(uint32_t Number, IItemRegister* ItemRegister, const TObjectIDSchema* Schema);
    // By class (parameters ipp*); enters the register active. Throws when no scheme is named.
    TItemIDProvider(IBlockObject* Owner, TVAQClassInfo* ClassInfo);
    ~TItemIDProvider() override;
    TItemIDProvider(const TItemIDProvider&) = delete;
    TItemIDProvider& operator=(const TItemIDProvider&) = delete;

    // The class broker's create function.
    static IVAQClass* Create(IBlockObject* Owner, TVAQClassInfo*& ClassInfo);

    // ---- the provider
    THexNum<unsigned int>* AsHexNum() override { return this; }
    const THexNum<unsigned int>* AsHexNum() const override { return this; }
    IVAQClass* AsClass() override { return this; }
    const IVAQClass* AsClass() const override { return this; }
    bool IsChanging() const override { return TestState(ipsChanging); }
    uint32_t GetPreviousID() const override { return FPreviousID.load(std::memory_order_acquire); }
    uint32_t GetID() const override;
    void SetIDEx(uint32_t ID, bool ThroughSet) override;
    int32_t GetSortKey() const override;
    void SetSortKey(int32_t Key) override { FSortKey = Key; }
    IItemIDProvider* GetParentProvider() const override { return FParent; }
    void ListReferences(TValueRegister* Destination, IItemIDRefFilter* Filter) override;
    void Release(const uint32_t* NewID) override;
    void AssignNewID() override;
    void ResetToSpecial() override;
    void ChangeID(uint32_t ID) override;
    const TObjectIDSchema* GetSchema() const override { return FPlace->Schema; }
    bool IsReferencedBy(IItemIDRefBase* Reference) override;
    bool IDPathMatch(IItemIDRefBase* Reference) override;
    bool IDPathMatch(IItemIDProvider* Other) override;
    IBlockObject* GetOwner() const override { return FOwner; }
    UnicodeString GetName(IBlockObject* Context) override;
    IVAQPropertyManager* GetOwnerPropertyManager() const override;
    TItemIDProviderStates GetStateFlags() const override;
    void Register() override;
    void ForceID(uint32_t ID) override;
    void ValidateReferences() override;
    uint32_t MoveReferences(uint32_t NewID) override;
    void Unregister() override;

    // For an owner that is being destroyed: no longer answers lookups, and leaves the owner's id
    // as it is (Unregister clears it, which a dying owner need not pay for). The register forgets
    // the provider when it is destroyed.
    void Withdraw() noexcept { SetState(ipsRegistered, false); }
    // The owner that reports its own id changes: its id has changed to NewID.
    void OwnerIDChanged(uint32_t NewID) { BlockIDChanged(FOwner, 0, NewID); }

    // Sets the id and, while the provider is active, moves the referring references with it.
    virtual void SetID(uint32_t ID);
    // "(0x%08x) name", or the two halves for a composed id.
    virtual UnicodeString GetValueText();

    // ---- number part
    uint32_t GetValue() const override { return GetID(); }
    bool SetValue(uint32_t Value) override;
    void GetAsText(UnicodeString& Text, bool) override { Text = GetValueText(); }

    int32_t GetKind() const noexcept { return FKind; }
    IItemRegister* GetItemRegister() const noexcept { return FPlace->Register; }
    IIDSpace* GetIDSpace() const noexcept { return FPlace->IDSpace; }
    const std::vector<IVAQClass*>& GetObjects() const noexcept;

private:
    // State bit, not shown by GetStateFlags: the provider watches its owner's id.
    static constexpr int32_t WatchingBit = 31;

    bool TestState(int32_t Bit) const noexcept { return (FStates.load(std::memory_order_acquire) & (1u << Bit)) != 0; }
    void SetState(int32_t Bit, bool On) noexcept;
    void BeginChange();
    void EndChange();
    // Writes the id where the kind keeps it (the owner's block id or the own number).
    void StoreID(uint32_t ID);
    // Clears the owner's block id in a change bracket (kind 0 with owner).
    void ClearOwnerID();
    uint32_t ChooseRandomID(uint32_t Current);
    // Gives the remaining providers of the scheme consecutive ids from the lowest id.
    void RenumberSchema();
    // Moves the listed references from the old id to the new one.
    void MoveListed(TValueRegister& Listed, uint32_t OldID, uint32_t NewID);
    void LogConstructed();
    // The id where the kind keeps it.
    uint32_t ReadID() const;
    // Tells the register that the id or the change bracket changed (Own: made by this provider).
    void ReportID(bool Own) const;
    // A provider of its owner's block id hears every change of that id, also one made elsewhere.
    void WatchOwner();
    // The owner as the block object whose id this provider watches, or null. Found from the
    // owner's address alone, since the owner may already be gone when the provider goes.
    const TBlockObject* Watched() const noexcept;
    void BlockIDChanged(IBlockObject* Object, uint32_t OldID, uint32_t NewID) override;

    // The used bits of the state set (ips*), and above them WatchingBit.
    std::atomic<uint32_t> FStates{0};
    TItemIDProviderPlace::TRef FPlace; // the scheme, id space and register
    IBlockObject* FOwner;
    IItemIDProvider* FParent;
    // Not owned; only providers made by class have any, so the others keep no list.
    std::unique_ptr<std::vector<IVAQClass*>> FObjects;
    int32_t FKind;
    int32_t FSortKey = static_cast<int32_t>(UNDEFINED_NUMBER);
    std::atomic<uint32_t> FPreviousID{0};
    mutable std::atomic<uint32_t> FReportedID{0}; // the id the register was last told of
};

// Fills the class parameters with which a provider for the owner is created.
using TItemIDProviderParamBuilder = void (*)(IBlockObject* Owner, IVAQPropertyManager* Source,
                                             TVAQClassInfo* ClassInfo);

// The data type through which providers are declared and created by class.
class TItemIDProviderDef : public TBaseVAQDataTypeDef {
public:
    TItemIDProviderDef(int32_t Kind, const TObjectIDSchema* Schema, TItemIDProviderParamBuilder Builder) noexcept;
    ~TItemIDProviderDef() override;

    int32_t GetProviderKind() const noexcept { return FKind; }
    const TObjectIDSchema* GetSchema() const noexcept { return FSchema; }
    TItemIDProviderParamBuilder GetBuilder() const noexcept { return FBuilder; }

private:
    int32_t FKind;
    const TObjectIDSchema* FSchema;
    TItemIDProviderParamBuilder FBuilder;
};

// Registers TItemIDProvider with the broker: its create function and the type hook that runs the
// parameter builder of a TItemIDProviderDef.
void RegisterItemIDProviderClass(TVAQClassBroker& Broker);

} // namespace Bo_ns
