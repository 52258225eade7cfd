// TVAQEdit_RadioGroup ("RadioGroup"): every selectable item of an item-id property as a radio button of one group;
// TVAQEdit_RadioButton ("RadioButton"): one radio button checked while the property holds its value.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

class QRadioButton;

namespace Vaqobjecteditor_ns {

class TVAQRadioGroup;

inline constexpr Bo_ns::TVAQClassID ClassID_RadioGroup{
    0xC954654C, 0xDD80, 0x449E, {0x8A, 0xAD, 0xD6, 0x78, 0x48, 0xFD, 0xAB, 0x66}};
inline constexpr Bo_ns::TVAQClassID ClassID_RadioButton{
    0xF800CC1E, 0x020D, 0x422E, {0x99, 0x0B, 0xDA, 0x3C, 0xC4, 0x3D, 0x32, 0xCD}};

// The property name is "property[,item-id definition]": the definition gives the number of items for the height.
class TVAQEdit_RadioGroup : public TVAQEditorBase {
public:
    TVAQEdit_RadioGroup(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                        const UnicodeString& Property);

    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;

    TVAQRadioGroup* GetRadioGroup() const { return FRadioGroup; }
    uint32_t GetColumns() const { return FColumns; }
    uint32_t GetGroupWidth() const { return FGroupWidth; }
    // The group's width: the fixed one, else the wider of the caption and the longest item in every column.
    void AdjustWidth();
    // The user chose an item.
    void OnGroupClick();

private:
    TVAQRadioGroup* FRadioGroup = nullptr;
    UnicodeString FTargetProperty;
    uint32_t FColumns = 1;
    uint32_t FGroupWidth = 0;
};

// The property name is "property[,value]": the button is checked while the property holds the value (0 without one)
// and writes it when clicked.
class TVAQEdit_RadioButton : public TVAQEditorBase {
public:
    TVAQEdit_RadioButton(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                         const UnicodeString& Property);

    bool IsPropertyAccepted(const UnicodeString& Name, const std::vector<UnicodeString>& PropertyNames) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoUpdateEdLabel() override;
    bool InitFactoryInfo() override;
    void CalcSize() override;

    QRadioButton* GetRadioButton() const { return FRadioButton; }
    int32_t GetButtonValue() const { return FButtonValue; }
    // Caption width, check mark and 4, or "LabelSize" when that is larger.
    void AdjustWidth();
    void OnClick();

private:
    QRadioButton* FRadioButton = nullptr;
    UnicodeString FTargetProperty;
    int32_t FButtonValue = 0;
    // The property text the value was taken from: another one is read again.
    UnicodeString FParsedProperty;
    bool FValueParsed = false;
};

TVAQEditorBase* CreateEditRadioGroup(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                     EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditRadioGroupDocInfo();
TVAQEditorBase* CreateEditRadioButton(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                      EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditRadioButtonDocInfo();

} // namespace Vaqobjecteditor_ns
