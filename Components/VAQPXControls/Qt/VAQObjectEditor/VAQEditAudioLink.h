// TVAQEdit_AudioLink: the editor of one audio-id property of the first edited object: the source in a link field,
// "Select..." to point the audio source picker at it, and the phase of the source when the options ask for it.
#pragma once

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"

class QCheckBox;

namespace Vaqobjecteditor_ns {

class TVAQAudioLink;

class TVAQEdit_AudioLink : public TVAQLinkEditor {
public:
    TVAQEdit_AudioLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property);

    void DoClear() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;

    TVAQAudioLink* GetLink() const;
    QCheckBox* GetPhaseCheckBox() const { return FPhaseCheckBox; }
    bool GetEnablePhase() const { return FEnablePhase; }
    bool GetShowStereo() const { return FShowStereo; }

protected:
    QWidget* CreateLink(QWidget* Panel) override;
    // The phase check box right of "Select...", shown when the options enable it.
    void AddLinkControls() override;
    void ShowValue(Bo_ns::IVAQClass* Value) override;
    const void* PickerID(Bo_ns::IVAQClass* Value) const override;

private:
    void OnPhaseClick();

    QCheckBox* FPhaseCheckBox = nullptr;
    bool FEnablePhase = false;
    bool FShowStereo = false;
    uint8_t FUpdateDepth = 0;
};

TVAQEditorBase* CreateEditAudioLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditAudioLinkDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_AudioLink{
    0x18F4FCE4, 0xDEF8, 0x4367, {0xBC, 0x81, 0xF8, 0x42, 0x72, 0xF0, 0x58, 0x41}};

} // namespace Vaqobjecteditor_ns
