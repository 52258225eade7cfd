// THWInfoDBQueries: what editors, the fitter and the wizard ask the hardware database about parts and their elements,
// options, key terms, defines, audio types, view ports, view assistants and configuration control actions.
#pragma once

#include "HWDB/Core/HWChannelQuery.h"
#include "HWDB/Core/HWConfigControlActionIntf.h"
#include "HWDB/Core/HWDBQueriesIntf.h"
#include "HWDB/Core/HWQueryIntf.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "VAQData/Properties/XMLClassDef.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Bo_ns {
class IXMLClass;
}

namespace Hwinfo_ns {

class IHWViewAssistant;
class THWPartInfo;

// The questions answer from the active data set, or from the part record a caller gives; they
// add nothing to the records. Without an active data set, or for a part argument that is none or
// no part record, they answer empty (no entries, null, 0, an empty text, false). The list
// operations append to the caller's list and answer its size afterwards. A function-block mask
// selects the blocks whose id modulo 32 is a set bit. It is also the registry of the XML class
// definitions of the active data set.
class THWInfoDBQueries final : public IHWDBQueries {
public:
    // Without a database given, each question asks the process-wide one.
    explicit THWInfoDBQueries(IHWInfoDB* Database = nullptr) : FDatabase(Database) {}

    IHWInfoDB* GetDatabase() const noexcept override;
    THWInfoRoot* GetActiveSet() const override;

    // ---- parts and their records
    int32_t ListParts(TObjectsList* List);
    IHWInfo* GetPartInfo(int32_t TypeID) override;
    // The vector listings (record, id, unique name) of the part's modes, function blocks, patches.
    int32_t ListPartModes(IHWInfo* Part, TObjectsList* List) override;
    int32_t ListFctBlocks(IHWInfo* Part, TObjectsList* List);
    int32_t ListPatches(IHWInfo* Part, TObjectsList* List) override;
    // Named entries (record, id, display name) of the part's properties and views.
    int32_t ListPartProperties(IHWInfo* Part, TObjectsList* List) override;
    int32_t ListPartViews(IHWInfo* Part, TObjectsList* List);
    IHWInfo* GetPartMode(IHWInfo* Part, int32_t ID) override;
    IHWInfo* GetFctBlock(IHWInfo* Part, int32_t ID) override;
    // Looks the name up in an index of the active data set's function block names, made again when the data set,
    // its version or its part count changed.
    bool FindFctBlock(const UnicodeString& Name, int32_t& PartID) override;
    IHWInfo* GetPartProperty(IHWInfo* Part, int32_t ID);
    IHWInfo* GetPartView(IHWInfo* Part, int32_t ID);
    int32_t CountMetaElements(IHWInfo* Part);

    // ---- elements of a part, over the selected function blocks (the part's cached queries)
    int32_t ListSubParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) override;
    int32_t ListKeys(IHWInfo* Part, uint32_t Mask, TObjectsList* List) override;
    int32_t ListDisplays(IHWInfo* Part, uint32_t Mask, TObjectsList* List);
    int32_t ListEncoders(IHWInfo* Part, uint32_t Mask, TObjectsList* List);
    int32_t ListComponents(IHWInfo* Part, uint32_t Mask, TObjectsList* List) override;
    int32_t ListRelatedParts(IHWInfo* Part, uint32_t Mask, TObjectsList* List) override;
    int32_t ListLogics(IHWInfo* Part, uint32_t Mask, TObjectsList* List) override;
    // The part's unique elements of any kind (an element container id, hfc*) as named entries.
    int32_t ListItemsOfKind(IHWInfo* Part, uint32_t Kind, uint32_t Mask, TObjectsList* List) override {
        return ListElements(Part, Kind, Mask, List);
    }
    IHWInfo* GetSubPart(IHWInfo* Part, int32_t ID, uint32_t Mask) override;
    // The first sub-part whose "Port2ID" is the port.
    IHWInfo* FindSubPartByPort(IHWInfo* Part, int32_t PortID, uint32_t Mask);
    // Key numbers count from 1. With sub-parts the number runs, modulo the keys per strip, through
    // the sub-parts' keys in order; without, the part's key whose id is the number. None when the
    // keys per strip cannot be told (a strip count or key count of 0).
    IHWInfo* GetKey(IHWInfo* Part, int32_t Number, uint32_t Mask) override;
    // Indexes count from 0: through the sub-parts' displays (encoders), or the part's own.
    IHWInfo* GetDisplay(IHWInfo* Part, int32_t Index, uint32_t Mask) override;
    IHWInfo* GetEncoder(IHWInfo* Part, int32_t Index, uint32_t Mask) override;
    int32_t ListDisplayLines(IHWInfo* Display, TObjectsList* List) override;
    IHWInfo* GetDisplayLine(IHWInfo* Part, int32_t DisplayIndex, int32_t LineID);
    IHWInfo* GetInterface(IHWInfo* Part, int32_t ID, uint32_t Mask) override;
    IHWInfo* GetSignal(IHWInfo* Part, int32_t ID, uint32_t Mask) override;
    IHWInfo* GetLogic(IHWInfo* Part, int32_t ID, uint32_t Mask);
    IHWInfo* GetRouting(IHWInfo* Part, int32_t ID, uint32_t Mask) override;

    // The interfaces, without those whose rule outcome is "$NONE".
    int32_t ListInterfaces(IHWInfo* Part, uint32_t Mask, TObjectsList* List, IHWInterfaceRuleContext* Context) override;
    // The interfaces whose effective interface has the resource (its name hashed as given), and
    // without those whose rule outcome is "$NONE"; with neither a resource nor a context the
    // list stays unchanged.
    int32_t ListInterfaces(IHWInfo* Part, uint32_t Mask, const UnicodeString& Resource, TObjectsList* List,
                           IHWInterfaceRuleContext* Context) override;
    // "ABC*" keeps the type texts that begin with ABC, "abc" the texts equal to ABC.
    int32_t ListInterfacesOfType(IHWInfo* Part, uint32_t Mask, const UnicodeString& Type, TObjectsList* List) override;
    // Bit 31 keeps the signals whose "IOFlag" is set, bit 30 those whose flag is clear.
    int32_t ListSignals(IHWInfo* Part, uint32_t Mask, TObjectsList* List, uint32_t Selection) override;
    int32_t ListSignalChannels(IHWInfo* Signal, TObjectsList* List, const THWQChannels* Query) override;
    int32_t ListPartChannels(IHWInfo* Part, uint32_t Mask, TObjectsList* List, const THWQChannels* Query) override;
    IHWInfo* GetSignalChannel(IHWInfo* Signal, int32_t ID);
    // Writes the signal's channel vector (null for no signal) into Vector; answers 0.
    int32_t GetSignalChannelVector(IHWInfo* Signal, Bo_ns::IBOBaseVector*& Vector);
    // The view's paint commands that carry a port: a typed port replaces the untyped one of the
    // same port info. The entry's tag is 1 for an untyped command, 0 for a typed one.
    int32_t ListViewPorts(IHWInfo* View, TObjectsList* List, const THWPortNameFunc& PortName);

    // ---- options and key terms
    int32_t PartOptions(IHWInfo* Part, uint32_t Mask, const UnicodeString& Option, TObjectsList* List) override;
    int32_t AutoConnects(IHWInfo* Part, uint32_t Mask, int32_t InterfaceNumber, TObjectsList* List) override;
    int32_t InterfaceOptions(IHWInfo* Interface, const UnicodeString& Option, TObjectsList* List);
    // The terms of the relation key in the data set (the active one when none is given).
    int32_t KeyTerms(const UnicodeString& Key, TObjectsList* List, IHWInfoRoot* DataSet = nullptr) override;
    UnicodeString GetKeyTerm(const UnicodeString& Key);
    bool HasKeyTerm(const UnicodeString& Key, const UnicodeString& Term);
    int32_t GetKeyTermValue(const UnicodeString& Key);

    // ---- defines and constants
    // Empties the list, then one entry per define in the namespace: the define, its value, its name.
    int32_t FindDefines(const UnicodeString& Namespace, TObjectsList* List) override;
    TKindedValue GetPartResource(int32_t PartType, uint32_t FctBlockBits, const UnicodeString& Name) override;
    int32_t GetAudioTypeID(const UnicodeString& Name, const UnicodeString& Type);
    int32_t GetAudioTypePort(const UnicodeString& Name, const UnicodeString& Type);
    int32_t GetAudioTypeMaxNumber(const UnicodeString& Name, const UnicodeString& Type);
    int32_t GetWizardModeAudioTypes(int32_t WizardMode, std::vector<int32_t>& AudioTypes);
    // Entries name a part type (id) and mode (tag); an entry stays when its part has no item status
    // or the status's bit is set in the mask.
    void FilterByItemStatus(TObjectsList* List, uint32_t StatusMask) override;

    // ---- other
    int32_t ListViewAssistants(uint32_t Flags, TObjectsList* List);
    // Whether the active data set's paint commands and pictures are ready to be drawn: they are
    // complete once they are in the data set (nothing is loaded in the background), so true
    // whenever there is an active data set.
    bool AreDrawingsReady();
    IHWViewAssistant* GetViewAssistant(int32_t ID) override;

    // ---- the XML classes of the active data set
    // The class whose block id is the string hash of the name, or null.
    Bo_ns::IXMLClass* GetXMLClass(const UnicodeString& ClassName);
    Bo_ns::TGlobalDefBuffer* GetClassDefBuffer() override;
    // The controls of the class's frame; without the class the list's count.
    int32_t ListGUIFrameControls(const UnicodeString& ClassName, const UnicodeString& FrameName,
                                 TObjectsList* List) override;
    // The class's answer for the frame (its layout hash), 0 without the class.
    uint32_t GetGUIFrame(const UnicodeString& ClassName, const UnicodeString& FrameName) override;
    // The class's label of the frame; the frame name itself without the class.
    UnicodeString GetGUIFrameLabel(const UnicodeString& ClassName, const UnicodeString& FrameName) override;

    // ---- configuration control actions of the active data set
    int32_t HasConfigControlAction(IVAQConfigurableControl* Control);
    bool LinkConfigControl(IVAQConfigurableControl* Control, IVAQClass* Context) override;
    int32_t ListConfigActionDataSource(const UnicodeString& LinkName, uint8_t EventType, TObjectsList* List,
                                       IVAQClass* Context) override;

private:
    // The part record, or null for none or another record.
    static THWPartInfo* AsPart(IHWInfo* Part);
    // Appends the part's unique elements of the kind as named entries.
    int32_t ListElements(IHWInfo* Part, uint32_t Kind, uint32_t Mask, TObjectsList* List);
    IHWInfo* GetElement(IHWInfo* Part, uint32_t Kind, int32_t ID, uint32_t Mask);
    // GetDisplay and GetEncoder.
    IHWInfo* GetIndexedElement(IHWInfo* Part, uint32_t Kind, int32_t Index, uint32_t Mask);
    int32_t AudioTypeValue(const UnicodeString& Name, const UnicodeString& Type, const char16_t* Suffix,
                           int32_t Absent);

    IHWInfoDB* FDatabase;
    // The function block names of one data set (upper-cased) with their parts' type ids; the first block of a name
    // wins. Copies of the queries share it (it names the data set it was made from).
    struct TFctBlockIndex {
        const THWInfoRoot* Set = nullptr;
        uint32_t Version = 0;
        size_t PartCount = 0;
        std::unordered_map<std::u16string, int32_t> Parts;
    };
    struct TFctBlockCache {
        std::mutex Lock;
        TFctBlockIndex Index;
    };
    std::shared_ptr<TFctBlockCache> FFctBlocks = std::make_shared<TFctBlockCache>();
};

} // namespace Hwinfo_ns
