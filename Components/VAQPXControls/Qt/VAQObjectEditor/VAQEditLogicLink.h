// TVAQEdit_LogicLink: the editor of one logic-id property of the first edited object: the source in a logic link
// field and "Select..." to point the logic source picker at it.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

class QPushButton;

namespace Pxd_ns {
class TLogicID;
}

namespace Vaqobjecteditor_ns {

class TVAQLogicLink;

class TVAQEdit_LogicLink : public TVAQEditorBase {
public:
    TVAQEdit_LogicLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                       const UnicodeString& Property);
    ~TVAQEdit_LogicLink() override;

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;
    // The frame's call on the focused editor after its updates: an open picker follows this editor.
    void RestoreFocus() override { EditorHook(); }
    void EditorHook();
    void Select();

    TVAQLogicLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelectButton; }

private:
    Pxd_ns::TLogicID* EditedLogicID(bool& HasProperty);
    void SendPicker(uint32_t Message);
    void OnLinkIDChange();

    TVAQLogicLink* FLink = nullptr;
    QPushButton* FSelectButton = nullptr;
};

TVAQEditorBase* CreateEditLogicLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditLogicLinkDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_LogicLink{
    0xC8D4AF03, 0xC7AF, 0x4E0D, {0xBD, 0xFE, 0xEE, 0x21, 0x8F, 0xF3, 0x20, 0x96}};

} // namespace Vaqobjecteditor_ns
