// TVAQEdit_LogicLink: the editor of one logic-id property of the first edited object: the source in a logic link
// field and "Select..." to point the logic source picker at it.
#pragma once

#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkEditorSupport.h"

namespace Vaqobjecteditor_ns {

class TVAQLogicLink;

class TVAQEdit_LogicLink : public TVAQLinkEditor {
public:
    TVAQEdit_LogicLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property);

    void DoClear() override;

    TVAQLogicLink* GetLink() const;

protected:
    QWidget* CreateLink(QWidget* Panel) override;
    void ShowValue(Bo_ns::IVAQClass* Value) override;
    const void* PickerID(Bo_ns::IVAQClass* Value) const override;
};

TVAQEditorBase* CreateEditLogicLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditLogicLinkDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_LogicLink{
    0xC8D4AF03, 0xC7AF, 0x4E0D, {0xBD, 0xFE, 0xEE, 0x21, 0x8F, 0xF3, 0x20, 0x96}};

} // namespace Vaqobjecteditor_ns
