// TEditControllerAudioList: the family of list controllers over a vector of a device's audio section (fixed
// processings, switchable inserts, 5.1 downmixes, input pools): the vector, its audio section, the device's limit,
// the standard edit actions and the "Source" picker of the selected element.
#pragma once

#include "VAQPXLogic/PX/EditControllerPXBOBase.h"

#include <cstdint>

namespace EC_ns {
class IVAQAudioLinkField;
class IVAQAudioPickerFrame;
} // namespace EC_ns

namespace Pxd_ns {

class IAudio;
class IBaseDevice;

// What tells the members of the family apart.
struct TAudioListValues {
    uint32_t Kind = 0;
    // The device's limit for the elements, read through the audio section's constants.
    const char16_t* LimitKey = u"";
    // The class name (the project's class ids) the clipboard's first object must have.
    const char* ClassName = "";
    const char16_t* ElementName = u"";
    // The plural word of the type caption; null: the framework's caption.
    const char16_t* Plural = nullptr;
    // The static action set.
    EC_ns::TECActionSet Actions;
    // The action names start with this ("ECA_" or "ECA_SRC"); the Add caption.
    const char16_t* Prefix = u"ECA_";
    const char16_t* AddCaption = u"Add";
    // Whether the action list has a separator after Remove.
    bool Separator = true;
    // Whether a cut from this very list is refused by Paste.
    bool RefuseOwnCut = true;
    // The picker action of the element's "Source" (0: none) and its caption; whether it wants exactly one row
    // (else the first of any selection); whether the elements are switchable inserts, whose own device the picker
    // gets (else fixed processings, with the audio section's device).
    int32_t SourceAction = 0;
    const char16_t* SourceCaption = u"";
    bool SourceOneRow = false;
    bool SourceOfInsert = false;
};

class TEditControllerAudioList : public TEditControllerPXBOBase {
public:
    TEditControllerAudioList(EC_ns::IVAQEC_Container* Container, EC_ns::TVAQEditCtrlBaseInit* Init,
                             const TAudioListValues& Values);
    ~TEditControllerAudioList() override;

    // `<type name> "<display name>", <plural>` of the audio section's device; the framework's caption without a
    // plural word.
    UnicodeString GetTypeCaption() override;
    UnicodeString GetElementName() override { return FValues.ElementName; }
    // 1: below the limit; 4: below the limit, the clipboard fits (and, where refused, holds no cut of this list);
    // 3, 5, 7: a selection; 50, 52, 53, 54 as far as in the static set: always; the picker action: a vector and a
    // selection (exactly one row where asked); the rest as the framework.
    bool IsActionEnabled(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* DragObject = nullptr) override;
    // Column 0 the row's position from 1, column 1 its label, every other "".
    UnicodeString GetCellText(Bo_ns::IVAQEditObject* Row, int32_t Column) override;

    IAudio* GetAudio() const noexcept { return FAudio; }
    IBaseDevice* GetDevice() const noexcept { return FDevice; }
    uint32_t GetLimit() const noexcept { return FLimit; }

protected:
    uint32_t GetOwnKind() override { return FValues.Kind; }
    // The context vector, its audio section, the section's device and the limit; whether any changed.
    bool InitContext(EC_ns::TVAQEditControllerBase* Remote) override;
    // Add, Remove, (separator,) Cut, Copy, Paste, then the picker action where there is one.
    void RegisterActions() override;
    // The clipboard's first object is of the listed class.
    bool CanPaste() override;
    // The picker action: the picker pointed at the element's "Source".
    bool DoOnAction(int32_t ActionID, EC_ns::TVAQEditCtrlDragObject* Parameters, bool& Handled,
                    bool& UpdateView) override;
    // Points the picker at the "Source" of the selected element and shows it; false when there is nothing to point
    // it at.
    bool SelectSource();
    // The Add action's handler: the framework's, without a message at the limit.
    virtual void OnAddExecute(Platform::TCustomAction* Sender) { OnActionExecuteB(Sender); }

    Bo_ns::IBOBaseVector* GetVector() const noexcept { return FVector; }

private:
    const TAudioListValues& FValues;
    IAudio* FAudio = nullptr;                       // the vector's owner, not owned
    Bo_ns::IBOBaseVector* FVector = nullptr;        // the context as a vector, not owned
    IBaseDevice* FDevice = nullptr;                 // the audio section's device, not owned
    uint32_t FLimit = 0;                            // 0: none read
    EC_ns::IVAQAudioPickerFrame* FPicker = nullptr; // from the init object, not owned
    EC_ns::IVAQAudioLinkField* FLinkField = nullptr;
};

} // namespace Pxd_ns
