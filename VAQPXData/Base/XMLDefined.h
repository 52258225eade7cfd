// TVAQXMLDefined: the properties a project object takes from an XML class definition of the hardware database, their
// validity, their expression hooks and their streaming; TVAQXMLDefdData, its schema block.
#pragma once

#include "VAQData/Core/BlockObject.h"
#include "VAQData/Core/VAQMemoryStream.h"
#include "VAQData/Properties/VAQPropertyInfo.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQData/Properties/XMLClassDef.h"
#include "VAQData/Values/BVVector.h"
#include "VAQData/Values/BVarString2.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Pxd_ns {

class TVAQXMLDefined;

// Block id of the schema block and the highest group number an object marks.
inline constexpr uint32_t XMLSchemaBlockID = 0xFFFF;
inline constexpr uint32_t XMLMaxGroupNumber = 255;
// The most items a vector group takes from a stream.
inline constexpr uint32_t XMLMaxVectorItems = 65535;

// The schema block of an XML-defined object: its class name, the class type of its XML-defined
// value objects and the ids of the conditional properties found valid and invalid.
class TVAQXMLDefdData : public Bo_ns::TBlockObject {
public:
    explicit TVAQXMLDefdData(TVAQXMLDefined* Owner);
    ~TVAQXMLDefdData() override;

    // "Values" (id 1) with "ClassDefName" and "PropertyXMLClassType", then unless the filter's
    // flags hold 0x800 "&ValidProps" (id 2) and "&InvalidProps" (id 3).
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter) override;
    // Before a binary32 or XML filter writes the block: the class type of the XML-defined value
    // objects among the owner's properties.
    void BeforeIO(Bo_ns::TBlockFilter* Filter) override;

    // Takes the upper-cased name; when it changed, drops the definition and looks it up. True when
    // the name changed and a definition was found or the definition changed.
    bool SetClassName(Bo_ns::IVAQXMLDefinitionProvider* Registry, const UnicodeString& Name);
    // Clears both id sets; without force and with a definition, or without registry, false;
    // otherwise FindClassDef, true when found or changed.
    bool LookupClassDef(Bo_ns::IVAQXMLDefinitionProvider* Registry, bool Force);
    // Looks the class name up in the registry's map; the id sets stay. Changed tells whether the
    // definition (or its groups) differs from the one held before.
    bool FindClassDef(Bo_ns::IVAQXMLDefinitionProvider* Registry, bool& Changed);
    void ResetValidity();
    void MarkValid(uint32_t ID);
    void MarkInvalid(uint32_t ID);
    bool IsValid(uint32_t ID) { return Index(FValidProps, FValidIndex).count(ID) != 0; }
    bool IsInvalid(uint32_t ID) { return Index(FInvalidProps, FInvalidIndex).count(ID) != 0; }
    // Removes the id from both sets.
    void Forget(uint32_t ID);

    UnicodeString GetClassDefName() { return FClassDefName.GetText(); }
    UnicodeString GetPropertyXMLClassType() { return FPropertyXMLClassType.GetText(); }
    Bo_ns::TBVSet<uint32_t>* GetValidProps() noexcept { return FValidProps; }
    Bo_ns::TBVSet<uint32_t>* GetInvalidProps() noexcept { return FInvalidProps; }
    // The definition found for the name, and its groups as they were when it was found.
    const Bo_ns::TXMLClassDef* GetDef() const noexcept { return FDef; }
    const Bo_ns::TXMLPropGroupList& GetDefGroups() const noexcept { return FDefGroups; }

    bool FoundOnLoad = false;
    bool Loading = false;
    bool RebuildPending = false;

private:
    // A look-up index of a set's ids, made again whenever the set changed size (the sets only
    // grow between clears, and every clear and read empties them first).
    struct TIDIndex {
        std::unordered_set<uint32_t> IDs;
        uint32_t Size = UINT32_MAX;
    };
    const std::unordered_set<uint32_t>& Index(Bo_ns::TBVSet<uint32_t>* Set, TIDIndex& Index);

    TVAQXMLDefined* FOwner;
    TIDIndex FValidIndex;
    TIDIndex FInvalidIndex;
    Bo_ns::TBVarString2 FClassDefName;
    Bo_ns::TBVarString2 FPropertyXMLClassType;
    Bo_ns::TBVSet<uint32_t>* FValidProps;
    Bo_ns::TBVSet<uint32_t>* FInvalidProps;
    Bo_ns::TXMLClassDef* FDef = nullptr;
    Bo_ns::TXMLPropGroupList FDefGroups;
};

// The XML-defined part of a project object: builds the owner's properties from the class
// definition of its class key, keeps the validity of conditional properties, runs the hooks of
// the definitions and streams the properties group by group.
class TVAQXMLDefined : public IPXXMLDefined {
public:
    explicit TVAQXMLDefined(IPXXMLDefinedOwner* Owner);
    // Removes the properties it built from the owner's manager.
    ~TVAQXMLDefined() override;
    TVAQXMLDefined(const TVAQXMLDefined&) = delete;
    TVAQXMLDefined& operator=(const TVAQXMLDefined&) = delete;

    // IPXXMLDefined
    bool SetXMLClass(const UnicodeString& ClassName) override;
    bool ReloadXMLClass(bool Force) override;
    void InitXMLProperties(bool Numbered) override;
    void ClearXMLClass() override;
    int16_t DoIOObject(Bo_ns::TBlockFilter* Filter, Bo_ns::IBlockObject* Owner) override;
    const Bo_ns::TXMLClassDef* GetXMLClassDef() override { return FData->GetDef(); }
    UnicodeString GetXMLClassName(bool AfterDot) override;
    int32_t FillPropertyGroup(uint32_t Group, uint32_t Count) override;

    // SetXMLClass with the stored name.
    void ReapplyXMLClass() { SetXMLClass(GetXMLClassName(false)); }
    void Reinit() { ReapplyXMLClass(); }
    void ResetValidity() { FData->ResetValidity(); }
    // ElemName of the group, or empty.
    UnicodeString GetGroupElemName(uint32_t Group);
    // One more item of a vector group (empty name: ElemName and the item count); empty when the
    // group is missing or no vector group.
    Bo_ns::TVAQPropertyRef AddVectorGroupItem(uint32_t Group, const UnicodeString& Name);
    // Deletes the named item of a vector group; false for any other group.
    bool DeleteVectorGroupItem(uint32_t Group, const UnicodeString& Name);
    // The class type of the XML-defined value objects, or the default when there is none.
    UnicodeString GetPropertyXMLClassType(const UnicodeString& Default);

    TVAQXMLDefdData* GetData() noexcept { return FData.get(); }
    IPXXMLDefinedOwner* GetOwner() noexcept { return FOwner; }

    // Whether the owner keeps the stored groups of a class the registry lacks: a binary32 read keeps the rest of the
    // owner's block after the schema as it lies in the stream and a binary32 write puts it back unchanged, as long as
    // the class stays unknown. Only for an owner that streams nothing after its XML-defined groups.
    void SetKeepUnknownGroups(bool Keep) noexcept { FKeepUnknownGroups = Keep; }
    // The bytes kept of a class the registry lacks (empty when none are kept).
    int64_t GetKeptGroupsSize() const noexcept { return FKeptGroups ? FKeptGroups->Size() : 0; }

private:
    friend class TVAQXMLDefdData;
    struct TCallbackScope;

    Bo_ns::IVAQXMLDefinitionProvider* Registry();
    Bo_ns::IVAQPropertyManager* Manager() { return FOwner->GetPropertyManager(); }
    const Bo_ns::TXMLPropGroup* FindGroup(uint32_t Group) const;
    Bo_ns::TVAQPropertyRef AddProperty(uint16_t GroupID, const Bo_ns::TXMLPropDef& Def);
    Bo_ns::TVAQPropertyRef AddElement(const Bo_ns::TXMLPropGroup& Group, uint32_t Index, const UnicodeString& Name);
    // The properties of the group in the owner's manager, by order.
    std::vector<Bo_ns::TVAQPropertyRef> ListGroup(uint16_t GroupID);
    int32_t DoIOProps(Bo_ns::TBlockFilter* Filter, const Bo_ns::TXMLPropGroup& Group, bool Flag);
    int32_t ReadVector(Bo_ns::TBlockFilter* Filter, const Bo_ns::TXMLPropGroup& Group);
    int32_t ReadBlock(Bo_ns::TBlockFilter* Filter, const Bo_ns::TXMLPropGroup& Group, bool Flag);
    void OnClassPropertyChanged(Bo_ns::IVAQProperty* Property);
    // Whether a condition of the class names the property (a whole name, any case); true for an empty name.
    bool NamedInCondition(const UnicodeString& Name) const;
    // Whether the property is the owner's class selector; the owner's class switch, then the property's change hook.
    bool IsClassSelector(Bo_ns::IVAQProperty* Property);
    void SwitchClassBySelector(Bo_ns::IVAQProperty* Property);
    // Keeping asked for, a class name and no definition for it.
    bool KeepsUnknownGroups() const;
    // Removes from both id sets the ids of the numbered groups' properties that are re-evaluated
    // after every load (flag 0x20).
    void ForgetReevaluatedProps();
    // Runs the expression of an event through the owner, else the expression engine.
    void RunHook(Bo_ns::IVAQProperty* Property, int32_t Event, const UnicodeString& Expression);
    const Bo_ns::TXMLPropDef* DefOf(Bo_ns::IVAQProperty* Property) const;

    static bool BeforeChangeCallback(void* Self, Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                                     const Bo_ns::TVAQPropertyData& New, int32_t Event);
    static bool AfterChangeCallback(void* Self, Bo_ns::IVAQProperty* Property, const Bo_ns::TVAQPropertyData& Old,
                                    const Bo_ns::TVAQPropertyData& New, int32_t Event);
    static bool GetBits(void* Self, Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);
    static bool SetBits(void* Self, const Bo_ns::TVAQPropertyData& Value, const Bo_ns::TVAQVarParam& Params);

    IPXXMLDefinedOwner* FOwner;
    Bo_ns::tacc FAccess;
    std::unique_ptr<TVAQXMLDefdData> FData;
    // The groups the properties were last built from.
    Bo_ns::TXMLPropGroupList FApplied;
    // The definitions of the built properties by property id.
    std::unordered_map<uint32_t, const Bo_ns::TXMLPropDef*> FDefsByID;
    // The owner as a block object (the context of the properties' types), found once.
    Bo_ns::IBlockObject* FOwnerObject = nullptr;
    std::bitset<XMLMaxGroupNumber + 1> FDone;
    bool FKeepUnknownGroups = false;
    // The stored groups of a class the registry lacks, as the binary32 block held them.
    std::unique_ptr<Bo_ns::TVAQMemoryStream> FKeptGroups;
    bool FBuilding = false;
    int32_t FCallbackDepth = 0;
    // Managers of properties a rebuild dropped while one of their callbacks ran; freed by the next
    // rebuild outside a callback.
    std::vector<std::unique_ptr<Bo_ns::TVAQPropertyManager>> FRetired;
};

// Makes a TVAQXMLDefined for the owner (the factory of XML-defined parts).
IPXXMLDefined* MakeVAQXMLDefined(IPXXMLDefinedOwner* Owner);

} // namespace Pxd_ns
