// IHWDBQueries: what the project model asks the hardware database about parts and their elements, options, key terms
// and defines, so that it needs neither the database object nor its records.
#pragma once

#include "HWDB/Core/HWQueryIntf.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Properties/XMLClassDef.h"

#include <cstdint>

class IVAQConfigurableControl;

namespace Hwinfo_ns {

class IHWViewAssistant;
class THWQChannels;

// The questions answer from the active data set, or from the part record a caller gives; they add nothing to the
// records. Without an active data set, or for a part argument that is none or no part record, they answer empty (no
// entries, null, 0); each question's body here is that answer, the one of a database that is not there.
// The list operations append to the caller's list and answer its size afterwards. A function-block mask selects the
// blocks whose id modulo 32 is a set bit. It is also the registry of the XML class definitions of the active data set.
class IHWDBQueries : public Bo_ns::IVAQXMLDefinitionProvider {
public:
    virtual IHWInfoDB* GetDatabase() const noexcept { return nullptr; }
    virtual IHWInfoRoot* GetActiveSet() const { return nullptr; }

    // ---- parts and their records
    virtual IHWInfo* GetPartInfo(int32_t TypeID) { return nullptr; }
    // The vector listings (record, id, unique name) of the part's modes and patches.
    virtual int32_t ListPartModes(IHWInfo* Part, TObjectsList* List) { return Unchanged(List); }
    virtual int32_t ListPatches(IHWInfo* Part, TObjectsList* List) { return Unchanged(List); }
    // Drops the entries (part type as id, mode as tag) whose part has an item status ("RESOURCE.ITEMSTATUS") whose
    // bit is not in the mask; an entry of no part, or of a part without a status, stays.
    virtual void FilterByItemStatus(TObjectsList* List, uint32_t StatusMask) {}
    // Named entries (record, id, display name) of the part's properties.
    virtual int32_t ListPartProperties(IHWInfo* Part, TObjectsList* List) { return Unchanged(List); }
    virtual IHWInfo* GetPartMode(IHWInfo* Part, int32_t ID) { return nullptr; }
    virtual IHWInfo* GetFctBlock(IHWInfo* Part, int32_t ID) { return nullptr; }
    // The function block of that name (any letter case) among the parts of the active data set: true with its part's
    // type id, false (PartID untouched) when no block has the name.
    virtual bool FindFctBlock(const UnicodeString& Name, int32_t& PartID) { return false; }
    // The constant (a resource such as "RESOURCE.ITEMSTATUS") of the part's first selected function block that
    // defines it; undefined without the part or the constant.
    virtual TKindedValue GetPartResource(int32_t PartType, uint32_t FctBlockBits, const UnicodeString& Name) {
        return {};
    }

    // ---- elements of a part, over the selected function blocks
    virtual int32_t ListSubParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) { return Unchanged(List); }
    virtual int32_t ListKeys(IHWInfo* Part, uint32_t Mask, TObjectsList* List) { return Unchanged(List); }
    virtual int32_t ListComponents(IHWInfo* Part, uint32_t Mask, TObjectsList* List) { return Unchanged(List); }
    virtual int32_t ListRelatedParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) { return Unchanged(List); }
    virtual int32_t ListLogics(IHWInfo* Part, uint32_t Mask, TObjectsList* List) { return Unchanged(List); }
    // The part's unique elements of any kind (an element container id, hfc*) as named entries.
    virtual int32_t ListItemsOfKind(IHWInfo* Part, uint32_t Kind, uint32_t Mask, TObjectsList* List) {
        return Unchanged(List);
    }
    virtual IHWInfo* GetSubPart(IHWInfo* Part, int32_t ID, uint32_t Mask) { return nullptr; }
    // Key numbers count from 1; encoder indexes from 0 (see the database's queries for how sub-parts count).
    virtual IHWInfo* GetKey(IHWInfo* Part, int32_t Number, uint32_t Mask) { return nullptr; }
    virtual IHWInfo* GetEncoder(IHWInfo* Part, int32_t Index, uint32_t Mask) { return nullptr; }
    // Display indexes count from 0; a display's line records in their order (each entry's object is the line).
    virtual IHWInfo* GetDisplay(IHWInfo* Part, int32_t Index, uint32_t Mask) { return nullptr; }
    virtual int32_t ListDisplayLines(IHWInfo* Display, TObjectsList* List) { return Unchanged(List); }
    virtual IHWInfo* GetInterface(IHWInfo* Part, int32_t ID, uint32_t Mask) { return nullptr; }
    virtual IHWInfo* GetSignal(IHWInfo* Part, int32_t ID, uint32_t Mask) { return nullptr; }
    virtual IHWInfo* GetRouting(IHWInfo* Part, int32_t ID, uint32_t Mask) { return nullptr; }

    // The interfaces, without those whose rule outcome is "$NONE".
    virtual int32_t ListInterfaces(IHWInfo* Part, uint32_t Mask, TObjectsList* List, IHWInterfaceRuleContext* Context) {
        return Unchanged(List);
    }
    // The interfaces whose effective interface has the resource (its name hashed as given), and without those whose
    // rule outcome is "$NONE"; with neither a resource nor a context the list stays unchanged.
    virtual int32_t ListInterfaces(IHWInfo* Part, uint32_t Mask, const UnicodeString& Resource, TObjectsList* List,
                                   IHWInterfaceRuleContext* Context) {
        return Unchanged(List);
    }
    // "ABC*" keeps the type texts that begin with ABC, "abc" the texts equal to ABC.
    virtual int32_t ListInterfacesOfType(IHWInfo* Part, uint32_t Mask, const UnicodeString& Type, TObjectsList* List) {
        return Unchanged(List);
    }
    // Bit 31 keeps the signals whose "IOFlag" is set, bit 30 those whose flag is clear.
    virtual int32_t ListSignals(IHWInfo* Part, uint32_t Mask, TObjectsList* List, uint32_t Selection) {
        return Unchanged(List);
    }
    // The channels of a signal or of the whole part, those the query admits (all without a query).
    virtual int32_t ListSignalChannels(IHWInfo* Signal, TObjectsList* List, const THWQChannels* Query) {
        return Unchanged(List);
    }
    virtual int32_t ListPartChannels(IHWInfo* Part, uint32_t Mask, TObjectsList* List, const THWQChannels* Query) {
        return Unchanged(List);
    }

    // ---- options, key terms and defines
    virtual int32_t PartOptions(IHWInfo* Part, uint32_t Mask, const UnicodeString& Option, TObjectsList* List) {
        return Unchanged(List);
    }
    virtual int32_t AutoConnects(IHWInfo* Part, uint32_t Mask, int32_t InterfaceNumber, TObjectsList* List) {
        return Unchanged(List);
    }
    // The terms of the relation key in the data set (the active one when none is given).
    virtual int32_t KeyTerms(const UnicodeString& Key, TObjectsList* List, IHWInfoRoot* DataSet = nullptr) {
        return Unchanged(List);
    }
    // Empties the list, then one entry per define in the namespace: the define, its value, its name.
    virtual int32_t FindDefines(const UnicodeString& Namespace, TObjectsList* List) {
        if (List != nullptr)
            List->Clear();
        return 0;
    }

    // ---- views
    virtual IHWViewAssistant* GetViewAssistant(int32_t ID) { return nullptr; }

    // ---- configuration controls
    // Links the control with the configuration action of the active data set that its name names; false without one.
    virtual bool LinkConfigControl(IVAQConfigurableControl* Control, Bo_ns::IVAQClass* Context) { return false; }
    // Fills the list from the data source of the named action's first behaviour of the event whose condition holds
    // for the context; 1 when the active data set has an action of that name, else 0.
    virtual int32_t ListConfigActionDataSource(const UnicodeString& LinkName, uint8_t EventType, TObjectsList* List,
                                               Bo_ns::IVAQClass* Context) {
        return 0;
    }

    // ---- the XML classes of the active data set
    Bo_ns::TGlobalDefBuffer* GetClassDefBuffer() override { return nullptr; }

protected:
    ~IHWDBQueries() = default;

    // The answer of a list operation that appends nothing.
    static int32_t Unchanged(const TObjectsList* List) {
        return List != nullptr ? static_cast<int32_t>(List->size()) : 0;
    }
};

} // namespace Hwinfo_ns
