// TVAQEdit_TimeStr ("TimeStr"): a signed 32-bit property of seconds or milliseconds edited as a time text in one of
// three formats, with a check box "Countdown" for a negative value and limits for what is stored.
#pragma once

#include "Components/Controls/VAQObjectEditor/Qt/VAQEditorBase.h"

#include <cstdint>

class QCheckBox;
class QEvent;
class QLineEdit;

namespace Vaqobjecteditor_ns {

class TVAQEdit_TimeStr : public TVAQEditorBase {
public:
    TVAQEdit_TimeStr(TVAQEditorGUIFrame* Frame, QWidget* ParentControl, EC_ns::TVAQEditControllerBase* DataSource,
                     const UnicodeString& Property);
    // The field hears nothing more of this editor: the focus leaving it while the panel goes stores nothing.
    ~TVAQEdit_TimeStr() override;

    void RestoreFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void DeclareOptions() override;
    void ReadOptions(const std::vector<UnicodeString>& AssignedNames) override;
    void CalcSize() override;
    virtual void OnCountdownClick();

    // Reads the text by the format and stores its value (sign, limits) unless the data source is busy.
    void StoreText(const UnicodeString& Text);
    void UpdateConversionState();
    void UpdateSignLabel();

    QLineEdit* GetEdit() const { return FEdit; }
    QCheckBox* GetCountdown() const { return FCountdown; }
    QLabel* GetSignLabel() const { return FSignLabel; }
    QWidget* GetInnerPanel() const { return FInnerPanel; }
    bool IsModified() const { return FModified; }
    uint32_t GetFormat() const { return FFormat; }

private:
    bool OnKeyPress(QEvent* Event);
    void MarkModified();

    QLineEdit* FEdit = nullptr;
    QObject* FEditHook = nullptr;
    QCheckBox* FCountdown = nullptr;
    QWidget* FInnerPanel = nullptr;
    QLabel* FSignLabel = nullptr;
    bool FUpdating = false;
    bool FModified = false;
    bool FWidthGiven = false;
    int32_t FSign = 1;
    uint32_t FFormat = 0;
    int32_t FMinValue = INT32_MIN;
    int32_t FMaxValue = INT32_MAX;
};

TVAQEditorBase* CreateEditTimeStr(TVAQEditorGUIFrame* Frame, QWidget* Parent, EC_ns::TVAQEditControllerBase* DataSource,
                                  const UnicodeString& PropertyName);
const TVAQClassDocInfo* EditTimeStrDocInfo();

inline constexpr Bo_ns::TVAQClassID ClassID_TimeStr{
    0x31C82DC8, 0xFCA2, 0x46D8, {0xA0, 0xA9, 0xA2, 0x63, 0x3A, 0x08, 0x2B, 0x07}};

} // namespace Vaqobjecteditor_ns
