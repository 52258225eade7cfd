// THWPartInfo: the definition of one hardware part type with its function blocks, views, properties, modes and patches.
#pragma once

#include "HWDB/Core/HWInfoObject.h"
#include "HWDB/Core/HWPartInfoIntf.h"
#include "HWDB/Core/HWQueryCache.h"
#include "HWDB/Core/HWUnitPortManager.h"
#include "HWDB/Records/HWRecordContainers.h"
#include "Platform/XmlDocument.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQUtil/VAQSync.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace Hwinfo_ns {

class THWFctBlock;
class THWPartMode;
class THWPartView;
class THWPatch;
class THWProperty;
class THWPartCombi;
class THWKeyInfo;
class THWDisplay;
class THWEncoder;
class THWInterface;
class THWResource;
class THWSignal;
class THWLogic;
class THWRouting;
class THWChangeMessage;

// Element class ids of part containers whose record classes are built elsewhere.
inline constexpr TVAQClassID THWPartViewClassID{
    0xE1408ABB, 0x9FDD, 0x4552, {0x99, 0x85, 0xCB, 0x8A, 0xBE, 0x98, 0xEF, 0x7B}};
inline constexpr TVAQClassID THWPropertyClassID{
    0x8D28B8A0, 0x6183, 0x49F1, {0xBE, 0xEF, 0xDA, 0xF5, 0x66, 0x96, 0x4C, 0x01}};
inline constexpr TVAQClassID THWPatchClassID{
    0x23E43622, 0xF275, 0x4119, {0xBC, 0x58, 0x73, 0x92, 0x63, 0xEA, 0x13, 0x57}};

// Unit class whose key addresses come from its function blocks' keys.
constexpr int32_t HWStripMappedKeysClass = 14;
// Stream versions (bit 0x40 ignored) below which the key address range is recomputed after
// loading, and below which "WizardLabel" is not in the stream.
constexpr uint32_t HWKeyAddressStreamVersion = 0x08630000;
constexpr uint32_t HWWizardLabelStreamVersion = 0x08016C74;

// The bit of a function block id in a set of function-block bits (ids are taken modulo 32).
constexpr uint32_t FctBlockBit(int64_t ID) noexcept {
    return 1u << (static_cast<uint32_t>(ID) & 31u);
}

class THWPartInfo : public THWInfo, public IUnitPortManager, public IHWPartInfo {
public:
    static constexpr TVAQClassID ClassID{0x246F2689, 0x6AA2, 0x45B8, {0xA3, 0x51, 0xDC, 0xC4, 0xA5, 0x4B, 0x02, 0xA9}};

    explicit THWPartInfo(IBlockObject* Parent);
    ~THWPartInfo() override;

    // The Name text.
    UnicodeString GetDisplayName() override { return FName.GetText(); }
    int16_t DoIOObject(TBlockFilter* Filter) override;
    // The block object's after-load hook: the part's AfterLoading.
    void UpgradeAfterRead(TBlockFilter* Filter) override { AfterLoading(Filter); }
    // After loading an old stream (below HWKeyAddressStreamVersion) the key address range is computed.
    void AfterLoading(TBlockFilter* Filter);
    // Inserted into a vector: the part gets its implicit default mode.
    void AfterAdd() override { CreateDefaultMode(); }

    IHWInfo* GetHWInfo() { return this; }
    IHWInfo* GetPartRecord() override { return this; }
    int32_t GetClass() const noexcept override { return FClass; }
    int32_t GetTypeID() const noexcept { return FTypeID; }
    int32_t GetModeBits() const noexcept { return 0; }
    uint32_t GetAllFctBlockBits() override;
    // The counts of one strip times the strips, held to the range of the answer (the counts come from files).
    int32_t GetKeyCount() const noexcept override { return TimesStrips(FMetaKeyCount); }
    int32_t GetDisplayCount() const noexcept override { return TimesStrips(FMetaDisplayCount); }
    int32_t GetEncoderCount() const noexcept override { return TimesStrips(FMetaEncCount); }
    int32_t GetMetaKeyCount() const noexcept override { return FMetaKeyCount; }
    int32_t GetMetaDisplayCount() const noexcept override { return FMetaDisplayCount; }
    int32_t GetMetaEncCount() const noexcept override { return FMetaEncCount; }
    int32_t GetStripCount() const noexcept override { return FStripCount; }
    int32_t GetStripWidth() const noexcept { return FStripWidth; }
    UnicodeString GetName() override { return FName.GetText(); }
    UnicodeString GetDefaultLabel();
    UnicodeString GetWizardLabel();
    UnicodeString GetDescription() override { return GetPropText(u"Description", nullptr, u""); }
    int32_t GetMaxDataDWords() const noexcept { return FMaxDataDWords; }
    int32_t GetDefaultMode() const noexcept override { return FDefaultMode; }
    // "ActiveFctBlockBits" of the default mode; 1 when that mode does not exist.
    uint32_t GetDefaultModeFctBlockBits() override;
    // The first mode whose active bits, masked by its filter, equal the bits masked by it; or null.
    THWPartMode* FindModeByFctBlockBits(uint32_t Bits);
    IHWInfo* FindModeRecord(uint32_t Bits) override;
    uint32_t GetKeyAddressOffset() const noexcept override { return FKeyAddressOffset; }
    uint32_t GetKeyAddressCount() const noexcept override { return FKeyAddressCount; }
    IHWInfo* GetView(int32_t ID);
    // The constant of the upper-cased name in the first selected function block that defines it.
    TKindedValue GetFctBlockConst(uint32_t FctBlockBits, const UnicodeString& Name) override;
    // Kept on the record once asked, until the hardware definitions change (see GetHWDefinitionsGeneration).
    THWPartDefaultMode GetDefaultModeStatus() override;
    // True when an interface of the default mode's blocks has an "IFType" listed under the relation
    // key "No_InsertConnect_IntfTypes" of the part's data set.
    bool HasNoInsertConnectInterface();
    // True when the relation key "CORE_UNITS_BASE" of the part's data set lists the part's block id.
    bool IsCoreUnit();

    void SetTypeID(int32_t TypeID) noexcept { FTypeID = TypeID; }
    void SetName(const UnicodeString& Name) { FName.SetText(Name); }
    // Also fills WizardLabel while that is empty.
    void SetDefaultLabel(const UnicodeString& Label);
    void SetClass(int32_t Class) noexcept { FClass = Class; }
    void SetDefaultMode(int32_t Mode) noexcept {
        FDefaultMode = Mode;
        NoteHWDefinitionsChanged();
    }
    void SetStripCount(int32_t Count) noexcept { FStripCount = Count; }
    void SetMetaKeyCount(int32_t Count) noexcept { FMetaKeyCount = Count; }
    // The function block with that id; block 0 is created ("(default)") when missing.
    THWFctBlock* GetDefaultFctBlock(int32_t ID);
    // The mode with block id 0, appended ("(default)", filter 0xFFFFFFFF) when missing.
    THWPartMode* CreateDefaultMode();
    // Computes KeyAddressOffset and KeyAddressCount.
    void CalcKeyAddressRange();

    // Element queries. The unique elements of a type (a function block's container id) over the
    // selected function blocks, one per element id, the first block in vector order winning. A
    // collecting query caches its list in the part; Result.object is the cached list (valid as
    // long as the part) and Result.id its count. Counting only caches nothing. Always true.
    bool GetUniqueElems(int32_t Type, uint32_t Bits, Bo_ns::TListObject& Result, bool Collect) {
        // A cached answer is taken here, in the caller; the search lives apart.
        const THWQueryCache::TAnswer Cached = FElementCache.Lookup(QueryKey(false, Type, Bits, 0));
        if (Cached.List == nullptr)
            return QueryUniqueElems(Type, Bits, Result, Collect);
        Result.SetObject(Cached.List, false);
        Result.id = Cached.Count;
        return true;
    }
    // The count; with a list, its entries are replaced by copies of the cached result.
    int32_t CountUniqueElems(int32_t Type, uint32_t Bits, TObjectsList* Out);
    int32_t GetUniqueElems(int32_t Type, uint32_t Bits, TObjectsList* Out) override {
        return CountUniqueElems(Type, Bits, Out);
    }
    // The unique element with that block id; false (Out unchanged) when there is none.
    bool GetUniqueElement(int32_t Type, uint32_t Bits, int32_t ID, Bo_ns::TListObject& Out);
    // The terms of the relations keyed by the name in the selected blocks' relation tables of
    // that type, block by block; Out's entries are replaced by the result. Returns the count.
    int32_t GetUniqueElems(int32_t Type, const UnicodeString& Name, uint32_t Bits, TObjectsList* Out);
    // The 64-bit query id that the log texts and list names show.
    static uint64_t QueryID(int32_t Type, uint32_t Bits, uint32_t NameHash = 0) noexcept {
        return (static_cast<uint64_t>(NameHash) << 32) |
               ((static_cast<uint64_t>(static_cast<uint32_t>(Type)) << 24) + (Bits & 0xFFFFFFu));
    }
    // The number of cached query results.
    size_t GetCachedQueryCount();

    // IUnitPortManager: a part placed nowhere. No port has a type or a connection, there are no
    // gaps, modes or device; constants come from the default mode's function blocks; interfaces
    // map to themselves and every special rule holds.
    UnicodeString GetPortIFType(uint32_t PortID) override;
    UnicodeString GetConnectedIFType(uint32_t PortID) override;
    bool HasGaps() override { return false; }
    int32_t GetConstValue(const UnicodeString& Name, uint32_t Flags) override;
    int32_t GetUnitTypeID() override { return FTypeID; }
    uint32_t GetUnitModeBits() override { return 0; }
    int32_t GetModeID() override { return 0; }
    IBlockObject* GetBlockObjectPart() override { return this; }
    IHWInterface* MapInterface(IHWInterface* Interface) override { return Interface; }
    IUnitPortManager* GetSubUnitPortManager(int32_t) override { return nullptr; }
    int64_t ListInterfacesOfType(const UnicodeString& TypeName, int32_t A, int32_t B) override;
    const void* GetDeviceUnit() override { return nullptr; }
    bool CheckSpecialRule(const UnicodeString&, IUnitPortManager*, uint32_t) override { return true; }
    // The interface with that block id in the selected function blocks, or null.
    IHWInterface* GetInterface(int32_t ID, uint32_t FctBlockBits);

    // ---- readers of the XML definitions (HWPartReaders.cpp). Each answers the record that becomes
    // the context of the element's children, or null; problems go to the import messages.
    // A PARTMODE element; an existing mode of the same id is overwritten.
    THWPartMode* AddPartMode(const Platform::TXmlNode& Node);
    THWFctBlock* AddPartFctBlock(const Platform::TXmlNode& Node);
    THWPartView* AddView(const Platform::TXmlNode& Node);
    THWPatch* AddPatch(const Platform::TXmlNode& Node);
    // CONFIG: strips and strip width; answers the part itself.
    THWPartInfo* AddConfig(const Platform::TXmlNode& Node);
    THWProperty* AddProperty(const Platform::TXmlNode& Node);
    // Elements of a function block that stand directly in the part go to the default block 0.
    THWPartCombi* AddSubPart(const Platform::TXmlNode& Node);
    THWPartCombi* AddComponent(const Platform::TXmlNode& Node);
    THWPartCombi* AddRelatedPart(const Platform::TXmlNode& Node);
    THWKeyInfo* AddKey(const Platform::TXmlNode& Node);
    THWDisplay* AddDisplay(const Platform::TXmlNode& Node);
    THWEncoder* AddEncoder(const Platform::TXmlNode& Node);
    void AddAutoConnect(const Platform::TXmlNode& Node);
    THWInterface* AddInterface(const Platform::TXmlNode& Node);
    THWResource* AddResource(const Platform::TXmlNode& Node);
    THWResource* AddRule(const Platform::TXmlNode& Node);
    THWResource* AddConst(const Platform::TXmlNode& Node);
    THWSignal* AddSignal(const Platform::TXmlNode& Node);
    THWLogic* AddLogic(const Platform::TXmlNode& Node);
    void AddKeyValue(const Platform::TXmlNode& Node);
    THWRouting* AddRouting(const Platform::TXmlNode& Node);
    THWChangeMessage* AddMessage(const Platform::TXmlNode& Node);

    // ---- after the import (HWPartFinish.cpp)
    // Validate, then CountSubPartElements, AddConfigRules, FinishViews and CalcKeyAddressRange.
    void FinishImport();
    // Reports what is unsound in the part as import messages; changes nothing.
    void Validate();
    void CheckModes();
    void ValidateSubParts();
    void ValidateAutoConnects();
    void CheckSignalLists();
    // The meta counts of keys, displays and encoders and the offsets of the sub-parts.
    void CountSubPartElements();
    void AddConfigRules();
    void FinishViews();

    THWDBObjectVector* GetFctBlocks() noexcept { return FFctBlocks; }
    // Views, properties and patches are made when first asked for.
    THWDBObjectVector* GetViews() { return FContainers.Get(csViews, this); }
    THWDBObjectVector* GetProperties() { return FContainers.Get(csProperties, this); }
    THWDBObjectVector* GetPartModes() noexcept { return FPartModes; }
    THWDBObjectVector* GetPatches() { return FContainers.Get(csPatches, this); }

private:
    // The containers that many parts leave empty.
    enum TSlot : size_t { csViews, csProperties, csPatches, csCount };
    static const std::array<THWContainerDef, csCount> ContainerDefs;
    int32_t TimesStrips(int32_t Count) const noexcept {
        const int64_t Product = static_cast<int64_t>(Count) * FStripCount;
        return static_cast<int32_t>(std::clamp<int64_t>(Product, INT32_MIN, INT32_MAX));
    }

    THWDBObjectVector* FFctBlocks;
    THWRecordContainers<csCount> FContainers{ContainerDefs};
    THWDBObjectVector* FPartModes;
    Bo_ns::TBVarString2 FName;
    Bo_ns::TBVarString2 FDefaultLabel;
    Bo_ns::TBVarString2 FWizardLabel;
    int32_t FClass = 0;
    int32_t FStripCount = 1;
    int32_t FTypeID = 0;
    int32_t FStripWidth = 400;
    int32_t FMetaKeyCount = 0;
    int32_t FMetaDisplayCount = 0;
    int32_t FMetaEncCount = 0;
    int32_t FDefaultMode = 0;
    int32_t FMaxDataDWords = 0;
    uint32_t FKeyAddressCount = 0;
    uint32_t FKeyAddressOffset = 0xFFFFFFFF;

    // The uncached part of GetUniqueElems: the search, then the answer cached when collected.
    [[gnu::noinline]] bool QueryUniqueElems(int32_t Type, uint32_t Bits, Bo_ns::TListObject& Result, bool Collect);
    // Cached query results, keyed by (by name, type, all bits, name hash), read without a lock;
    // the lock serialises the writers.
    static THWQueryCache::TKey QueryKey(bool ByName, int32_t Type, uint32_t Bits, uint32_t Hash) noexcept {
        return {static_cast<uint64_t>(ByName) << 32 | static_cast<uint32_t>(Type),
                static_cast<uint64_t>(Bits) << 32 | Hash};
    }
    Vaqutil_ns::TSRWLock FCacheLock;
    // The default mode's answer and the definitions' count it was made at (0: none yet), under FCacheLock.
    THWPartDefaultMode FDefaultModeStatus;
    uint64_t FDefaultModeStatusAt = 0;
    // A sub-part cycle through this part has been reported.
    bool FSubPartCycleReported = false;
    THWQueryCache FElementCache;
};

} // namespace Hwinfo_ns
