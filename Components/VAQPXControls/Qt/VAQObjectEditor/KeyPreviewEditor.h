// TVAQEdit_KeyPreview ("KeyPreview"): the selected key's face as it looks on the console, with its label. Read-only.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"
#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorFactory.h"

namespace Pxd_ns {
class IKey;
class TVAQKeyDrawCtrl;
} // namespace Pxd_ns

namespace Hwinfo_ns {
class IHWInfo;
}

namespace Vaqobjecteditor_ns {

class TVAQEdit_KeyPreview : public TVAQEditorBase {
public:
    TVAQEdit_KeyPreview(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                        const UnicodeString& Property);
    ~TVAQEdit_KeyPreview() override;

    // The property names nothing: the editor shows whatever key is selected.
    bool IsPropertyAccepted(const UnicodeString&, const std::vector<UnicodeString>&) override { return true; }
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    Pxd_ns::TVAQKeyDrawCtrl* GetKeyDrawCtrl() const { return FKeyDraw; }

private:
    Pxd_ns::TVAQKeyDrawCtrl* FKeyDraw = nullptr;
};

// The text shown while no key is selected.
inline constexpr char16_t NoKeyProvidedText[] = u"NO Key provided!";

// The hardware part record of the unit that carries the key, or null (a key of no unit, a unit without part).
Hwinfo_ns::IHWInfo* GetKeyUnitPart(Pxd_ns::IKey* Key);

TVAQEditorBase* CreateEditKeyPreview(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditKeyPreviewDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_KeyPreview{
    0xF1657797, 0x4E20, 0x4921, {0xB1, 0x0B, 0xFD, 0x52, 0x09, 0xC8, 0xDE, 0xE7}};

} // namespace Vaqobjecteditor_ns
