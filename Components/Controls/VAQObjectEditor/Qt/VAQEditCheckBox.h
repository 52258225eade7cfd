// TVAQEdit_CheckBox ("CheckBox"): one check box that writes one of two numbers, sets an item-id reference or runs a
// controller action; TVAQEdit_Bitfield ("CheckBoxMulti"): a grid of check boxes, one per bit of a number or an
// item-id bit set, named after the item-id providers.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <QString>

class QCheckBox;

namespace Basecontrol {
class TVAQBitFieldEdit;
}

namespace Vaqobjecteditor_ns {

inline constexpr Bo_ns::TVAQClassID ClassID_CheckBox{
    0xD194CDE8, 0x91DE, 0x4B71, {0xA5, 0x01, 0xAE, 0xB6, 0x8B, 0x06, 0x52, 0x47}};
inline constexpr Bo_ns::TVAQClassID ClassID_Bitfield{
    0x247E6EA1, 0xBA99, 0x4573, {0x95, 0x3E, 0x36, 0x50, 0xD8, 0x3C, 0x66, 0x14}};

class TVAQEdit_CheckBox : public TVAQEditorBase {
public:
    TVAQEdit_CheckBox(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                      const UnicodeString& Property);

    void RestoreFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoUpdateEdLabel() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;
    void ShowPickMode(bool On) override;

    QCheckBox* GetCheckBox() const { return FCheckBox; }
    int32_t GetValueOn() const { return FValueOn; }
    int32_t GetValueOff() const { return FValueOff; }
    // The click of the check box.
    void OnCheck();

private:
    // Width of the caption, the check mark and 4, times the display scale.
    void FitWidth();

    QCheckBox* FCheckBox = nullptr;
    bool FHasActID = false;
    int32_t FActID = 0;
    double FScale = 1.0;
    int32_t FValueOn = 1;
    int32_t FValueOff = 0;
};

class TVAQEdit_Bitfield : public TVAQEditorBase {
public:
    TVAQEdit_Bitfield(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                      const UnicodeString& Property);

    // The first comma-separated part of the name is the property that holds the bits.
    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void DoUpdateEdLabel() override;
    UnicodeString GetDescription() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;
    void ShowPickMode(bool On) override;

    Basecontrol::TVAQBitFieldEdit* GetBitField() const { return FBitField; }
    const UnicodeString& GetValueProperty() const { return FValueProperty; }
    const UnicodeString& GetItemDefName() const { return FItemDefName; }
    // The bit field's change of one bit (the control has flipped it already).
    void OnCheck(int32_t Bit);

private:
    bool IsLabelShown() const;

    Basecontrol::TVAQBitFieldEdit* FBitField = nullptr;
    UnicodeString FValueProperty;
    UnicodeString FItemDefName;
    bool FHasColumns = false;
    bool FHasInnerMargin = false;
    int32_t FLabelSize = 150;
    int32_t FShowLabel = 0;
    // The selected objects hold different numbers: the first one's bits are shown, nothing is written.
    bool FMixed = false;
};

TVAQEditorBase* CreateEditCheckBox(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditCheckBoxDocInfo();
TVAQEditorBase* CreateEditBitfield(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                   EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditBitfieldDocInfo();

} // namespace Vaqobjecteditor_ns
