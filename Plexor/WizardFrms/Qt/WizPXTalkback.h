// TWizPXTalkbackFrm, the wizard's "Buses" page: a row per output bus of the console's first mixer (the PGM and AUX
// sum buses, then the clean feeds) with its two talk conditions, stereo, limiter and threshold, its membership of the
// two selector source lists and, for a clean feed, its source and the use of the selector; above the rows the two
// talk sources and the talk attenuation. Every change is a step of the wizard controller.
#pragma once

#include "Plexor/WizardFrms/Qt/WizardBase.h"

#include <array>
#include <map>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Pxd_ns {
class ISumBus;
}

namespace Vaqpot_ns {
class TVAQPotCtrl;
}

namespace Wizardfrms_ns {

inline constexpr const char16_t* TalkbackPageClassName = u"TWizPXTalkbackFrm";

class TWizPXTalkbackFrm : public TPXWizardBase {
public:
    explicit TWizPXTalkbackFrm(QWidget* Owner = nullptr);
    ~TWizPXTalkbackFrm() override;

    void DoEnable() override;
    // The base's editor container stays empty and out of sight.
    QWidget* GetEditorParent() override { return FBaseEditors; }
    QWidget* GetLinkOfButton(QAbstractButton* Button) override;

    // Every control from the data; the rows are given their buses anew.
    void UpdateFrame();
    // The bus a row shows (as the last UpdateFrame gave it), none for a row without one.
    Pxd_ns::ISumBus* GetBusByTag(int Tag) const;

    // ---- the handlers (the sender is the row's control)
    void vaqTB1LogicChange(Vaqobjecteditor_ns::TVAQLogicLink* Sender);
    void vaqTB2LogicChange(Vaqobjecteditor_ns::TVAQLogicLink* Sender);
    void ckbSetAudioFormat(QCheckBox* Sender);
    void ckbEnableBusLimiter(QCheckBox* Sender);
    void cbBusLimiterValueChange(QComboBox* Sender);
    void cbCFSourceChange(QComboBox* Sender);
    void ckbSelSourceBusClick(QCheckBox* Sender);
    void ckbSelSrcList1Click(QCheckBox* Sender) { SelSrcListClick(Sender, 0); }
    void ckbSelSrcList2Click(QCheckBox* Sender) { SelSrcListClick(Sender, 1); }
    void vaqTB1SrcLinkIDChange(Vaqobjecteditor_ns::TVAQAudioLink* Sender) { TalkSourceChange(Sender, u"TalkSource1"); }
    void vaqTB2SrcLinkIDChange(Vaqobjecteditor_ns::TVAQAudioLink* Sender) { TalkSourceChange(Sender, u"TalkSource2"); }
    void TalkAttenuationChange();
    void TalkAttenuationGetValueStr(UnicodeString& Text);
    void cbLimiterValueCloseUp() { FocusPage(); }
    void cbCFSourceCloseUp() { FocusPage(); }

    Vaqpot_ns::TVAQPotCtrl* TalkAttenuation() const noexcept { return FAttenuation; }
    // The number of sum rows and clean-feed rows the mixer gives (before the page's rows cap them).
    int SumRows() const noexcept { return FSumRows; }
    int CleanFeedRows() const noexcept { return FCleanFeedRows; }

private:
    template <class T>
    T* RowControl(const char* Format, int Row) const;
    int RowOf(const QObject* Sender) const;
    void BuildRow(QWidget* Parent, int Row);
    void UpdateBusRow(Pxd_ns::ISumBus* Bus, int Row);
    void BusLogicChange(Vaqobjecteditor_ns::TVAQLogicLink* Sender, const char16_t* Name);
    void SelSrcListClick(QCheckBox* Sender, uint32_t List);
    void TalkSourceChange(Vaqobjecteditor_ns::TVAQAudioLink* Sender, const char16_t* Name);
    bool CanWrite() const;
    void FocusPage();

    Vaqobjecteditor_ns::TVAQAudioLink* FTB1Source = nullptr;
    Vaqobjecteditor_ns::TVAQAudioLink* FTB2Source = nullptr;
    Vaqpot_ns::TVAQPotCtrl* FAttenuation = nullptr;
    std::map<QAbstractButton*, QWidget*> FButtonLinks;
    std::array<Pxd_ns::ISumBus*, 11> FRowBuses{};
    int FSumRows = 0;
    int FCleanFeedRows = 0;
    bool FUpdating = false;
    QWidget* FBaseEditors = nullptr;
};

} // namespace Wizardfrms_ns
