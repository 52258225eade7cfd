// TVAQEdit_AudioLink: the editor of one audio-id property of the first edited object: the source in a link field,
// "Select..." to point the audio source picker at it, and the phase of the source when the options ask for it.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

class QCheckBox;
class QPushButton;

namespace Pxd_ns {
class TAudioID;
}

namespace Vaqobjecteditor_ns {

class TVAQAudioLink;

class TVAQEdit_AudioLink : public TVAQEditorBase {
public:
    TVAQEdit_AudioLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property);
    ~TVAQEdit_AudioLink() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;
    // The frame's call on the focused editor after its updates: an open picker follows this editor.
    void RestoreFocus() override { EditorHook(); }
    void EditorHook();
    // "Select...": the picker is pointed at the link field and shown.
    void Select();

    TVAQAudioLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelectButton; }
    QCheckBox* GetPhaseCheckBox() const { return FPhaseCheckBox; }
    bool GetEnablePhase() const { return FEnablePhase; }
    bool GetShowStereo() const { return FShowStereo; }

private:
    // The property's audio id of the first edited object, null when it has none.
    Pxd_ns::TAudioID* EditedAudioID(bool& HasProperty);
    void SendPicker(uint32_t Message);
    void OnLinkIDChange();
    void OnPhaseClick();

    TVAQAudioLink* FLink = nullptr;
    QPushButton* FSelectButton = nullptr;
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
