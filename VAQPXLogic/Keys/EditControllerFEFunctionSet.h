// TEditControllerFEFunctionSet: the 28 encoder buses of a key whose function is an encoder function set, one row per
// bus; picking a function for a bus stores the bus's entry in the key, picking the don't-change function removes it.
#pragma once

#include "VAQPXLogic/Keys/KeysControllerKind.h"
#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>
#include <memory>

namespace Bo_ns {
class IVAQPropertyManager;
}

namespace Pxd_ns {

class IKey;
class TPXXMLObject;

// The number of encoder buses of a set, and the tag of a bus without an entry of the key.
inline constexpr uint32_t EncoderBusCount = 28;
inline constexpr uint32_t NoEncoderEntry = 0xFFFF;
// The key's vector group of the entries, and its name in the key's properties.
inline constexpr uint32_t EncoderEntryGroup = 4;

class TEditControllerFEFunctionSet : public TEditControllerPXBOBase {
public:
    TEditControllerFEFunctionSet(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);
    ~TEditControllerFEFunctionSet() override;

    uint32_t GetControllerKind() override { return FunctionSetControllerKind; }
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // Asleep while a linked controller runs action 100 (a key's function changes under the rows).
    bool SleepsDuringAction(int32_t ActionID, uint8_t State, EC_ns::TVAQEditCtrlDragObject* Parameters) override;

    IKey* GetKey() const noexcept { return FKey; }
    // The template of the buses without an entry (null without a project when the controller was made).
    TPXXMLObject* GetTemplate() const noexcept { return FTemplate.get(); }
    // The ids of the two set functions and of the don't-change function (0 when the identifier gave none).
    uint32_t GetSetID() const noexcept { return FSetID; }
    uint32_t GetFaderSetID() const noexcept { return FFaderSetID; }
    uint32_t GetDontChangeID() const noexcept { return FDontChangeID; }
    // The key's entries in list order, and one row per bus whose tag is the index of its entry there.
    const Bo_ns::TObjectsList& GetKeyEntries() const noexcept { return FKeyEntries; }
    const Bo_ns::TObjectsList& GetBusRows() const noexcept { return FBusRows; }

protected:
    uint32_t GetOwnKind() override { return FunctionSetControllerKind; }
    void OnVisualizerSet() override;
    void DoOnNotifyActionState(EC_ns::TVAQEditControllerBase* Sender, int32_t ActionID, uint8_t State,
                               EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    bool GetContextFromMaster(EC_ns::TVAQEditControllerBase* Master, Bo_ns::IBlockObject*& Out) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // An entry's property is written with the key as the undo record (the entry is no object of its own in the
    // project's tree); the template's entries are written without one.
    Bo_ns::IVAQEditObject* SetOneProperty(const Bo_ns::TListObject& Row, const UnicodeString& Name,
                                          const Bo_ns::TVAQPropertyData& Value,
                                          const UnicodeString& ValueText) override;

private:
    enum class TPick : uint8_t { None, Plain, Added, Delete };

    bool IsSetFunction(uint32_t Function) const noexcept;
    void RebuildBusRows();
    // The entry of the bus row's key entry (tag), else the template's entry of the row.
    Bo_ns::IVAQEditObject* RowObject(size_t Row);
    // Adds the key's entry of the row; its properties, or null when the key takes none.
    Bo_ns::IVAQPropertyManager* KeyFunctionFEFS_AddEncoderBus(int32_t Row);
    bool DeleteEntry(int32_t Row);
    // Row 58's pick: at Begin it opens the edit operation that holds the whole pick, at Done it closes it.
    void BeginPick(EC_ns::TVAQEditCtrlDragObject* Parameters);
    void EndPick(EC_ns::TVAQEditCtrlDragObject* Parameters);

    uint32_t FSetID = 0;
    uint32_t FFaderSetID = 0;
    uint32_t FDontChangeID = 0;
    IKey* FKey = nullptr;
    std::unique_ptr<TPXXMLObject> FTemplate;
    Bo_ns::TObjectsList FKeyEntries;
    Bo_ns::TObjectsList FBusRows;
    // The pick that runs: its row, what it does, and the undo manager whose operation it opened.
    TPick FPick = TPick::None;
    int32_t FPickRow = -1;
    Bo_ns::IUndoManager* FPickUndo = nullptr;
};

} // namespace Pxd_ns
