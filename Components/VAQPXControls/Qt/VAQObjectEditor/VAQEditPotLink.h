// TVAQEdit_PotLink: the editor of one pot-id property of the first edited object: the pot in a pot link field,
// "Select..." to point the pot picker at it, and a warning when the chosen pot can only display.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

#include <functional>

class QPushButton;

namespace Pxd_ns {
class TPotID;
}

namespace Vaqobjecteditor_ns {

class TVAQPotLink;

// The test whether a pot can only display. The pot ids carry no such test of their own yet: the model installs it;
// without one no pot counts as display-only.
using TPotDisplayOnlyTest = std::function<bool(Pxd_ns::TPotID& ID)>;
void SetPotDisplayOnlyTest(TPotDisplayOnlyTest Test);
bool IsDisplayOnlyPot(Pxd_ns::TPotID& ID);

class TVAQEdit_PotLink : public TVAQEditorBase {
public:
    TVAQEdit_PotLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                     const UnicodeString& Property);
    ~TVAQEdit_PotLink() override;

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

    TVAQPotLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelectButton; }
    TStaticText* GetDisplayOnlyText() const { return FDisplayOnlyText; }
    bool GetShowStereo() const { return FShowStereo; }
    bool GetShowReadOnly() const { return FShowReadOnly; }

private:
    // The property's pot id of the first edited object, null when it holds none.
    Pxd_ns::TPotID* EditedPotID(bool& HasProperty);
    void SendPicker(uint32_t Message);
    void OnLinkIDChange();

    TVAQPotLink* FLink = nullptr;
    QPushButton* FSelectButton = nullptr;
    TStaticText* FDisplayOnlyText = nullptr;
    bool FShowStereo = false;
    bool FShowReadOnly = false;
};

TVAQEditorBase* CreateEditPotLink(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                  const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditPotLinkDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_PotLink{
    0x488F2967, 0xB07D, 0x475E, {0x81, 0x57, 0xAB, 0x62, 0x8B, 0xBC, 0x22, 0x16}};

} // namespace Vaqobjecteditor_ns
