// TVAQEdit_PotLink: the editor of one pot-id property of the first edited object: the pot in a pot link field,
// "Select..." to point the pot picker at it, and a warning when the chosen pot can only display.
#pragma once

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"

#include <functional>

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

class TVAQEdit_PotLink : public TVAQLinkEditor {
public:
    TVAQEdit_PotLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                     const UnicodeString& Property);

    void DoClear() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    TVAQPotLink* GetLink() const;
    TStaticText* GetDisplayOnlyText() const { return FDisplayOnlyText; }
    bool GetShowStereo() const { return FShowStereo; }
    bool GetShowReadOnly() const { return FShowReadOnly; }

protected:
    QWidget* CreateLink(QWidget* Panel) override;
    // The warning below the field, hidden until the shown pot can only display.
    void AddLinkControls() override;
    void ShowValue(Bo_ns::IVAQClass* Value) override;
    const void* PickerID(Bo_ns::IVAQClass* Value) const override;

private:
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
