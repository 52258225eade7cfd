// TEditControllerPotentiometer: the pots of a device's audio section as rows (hardware pots and encoders of the listed
// kinds, and soft pots), with soft pots added and removed and a pot's label written through the rename path.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"
#include "VAQPXLogic/Pots/PotsControllerKinds.h"

#include <cstdint>

namespace Pxd_ns {

class IAudio;
class IEncoder;

// The most pots a device's audio section holds before no soft pot is added.
inline constexpr uint32_t PotentiometerLimit = 512;

class TEditControllerPotentiometer : public TEditControllerPXBOBase {
public:
    TEditControllerPotentiometer(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init);

    // "<device kind> "<device name>", Potentiometers"; without an audio section only the subject.
    UnicodeString GetTypeCaption() override;
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters = nullptr) override;
    // 1 "Add SoftPot", 7 "Remove SoftPot", else the base's captions.
    UnicodeString GetActionTypeName(int32_t ActionID) override;
    // Columns: the row number from 1, the pot provider's kind name, its source text, its text, the pot's text.
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;
    // The soft pots: what Remove takes rows out of.
    Bo_ns::IBOBaseVector* GetEditedVector() override;
    // A new label for the row's pot, as one undo step; whether it changed.
    bool DoLabelEdit(Bo_ns::IVAQEditObject* Row, const UnicodeString& Text,
                     EC_ns::TVAQEditCtrlDragObject* Parameters) override;

    IAudio* GetAudio() const noexcept { return FAudio; }
    uint32_t GetMaximum() const noexcept { return FMaximum; }

protected:
    uint32_t GetOwnKind() override { return PotentiometerControllerKind; }
    UnicodeString GetElementName() override { return u"Potentiometer"; }
    void RegisterActions() override;
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    void FillObjectList(Bo_ns::TObjectsList& List, const Bo_ns::TListObject* Parent, uint16_t Level) override;
    // "Label" goes through DoLabelEdit; other names to the base.
    Bo_ns::IVAQEditObject* SetOneProperty(const Bo_ns::TListObject& Row, const UnicodeString& Name,
                                          const Bo_ns::TVAQPropertyData& Value,
                                          const UnicodeString& ValueText) override;
    // "Label": the pot's text; other names from the base.
    UnicodeString DoGetPropertyLabel(int32_t Row, const UnicodeString& PropertyName) override;
    // A soft pot, made and given its device pot while Add is still allowed.
    bool CreateNewElement(Bo_ns::IBlockObject*& Element, EC_ns::TVAQEditCtrlDragObject* Parameters) override;
    // A soft pot leaves with its device pot; a hardware pot stays.
    bool RemoveListObject(const Bo_ns::TListObject& Entry) override;
    // Remove runs only while it is enabled (the framework's delete saves the list before it looks at the rows).
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // A failed Remove had its undo step rolled back, which brings the saved lists back as new objects: the rows are
    // listed again.
    void DoAfterExecuteAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool Succeeded) override;

private:
    bool CanAddPot();
    // The audio section's pots and soft pots are saved in the open undo step.
    void SaveLists(const UnicodeString& Caption);

    IAudio* FAudio = nullptr;
    uint32_t FMaximum = 0;
};

} // namespace Pxd_ns
