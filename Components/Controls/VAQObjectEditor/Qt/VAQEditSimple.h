// TVAQEdit_Simple ("StringRO"): the read-only text editor, one label showing the caption, a tab and the value of
// the property as text.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QString>

namespace Vaqobjecteditor_ns {

class TVAQEdit_Simple : public TVAQEditorBase {
public:
    TVAQEdit_Simple(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                    const UnicodeString& Property);

    void DoBeginUpdate() override;
    void DoUpdate() override { DoUpdateEdLabel(); }
    void DoClear() override;
    void DoUpdateEdLabel() override;
    UnicodeString GetDescription() override;
    // The label's caption, then the base text.
    UnicodeString GetDebugText() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

private:
    QString FMeasuredCaption;
    int32_t FMeasuredWidth = 0;
    bool FCaptionMeasured = false;
};

// The create and documentation functions of the kind.
TVAQEditorBase* CreateEditSimple(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                 const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditSimpleDocInfo();

} // namespace Vaqobjecteditor_ns
