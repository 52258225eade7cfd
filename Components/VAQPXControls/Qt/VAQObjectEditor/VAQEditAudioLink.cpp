#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQEditAudioLink.h"

#include "Components/Controls/VAQObjectEditor/Qt/VAQItemFill.h"
#include "Components/VAQPXControls/Qt/VAQObjectEditor/VAQLinkFields.h"
#include "Shared/Services/PX5AppMessages.h"
#include "VAQPXData/Ids/AudioID.h"
#include "VAQPXLogic/Framework/ECDragObject.h"
#include "VAQPXLogic/Framework/EditControllerBase.h"

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>

namespace Vaqobjecteditor_ns {

namespace {

// The action that sets the phase of an audio-id property.
constexpr int32_t AudioLinkPhaseAction = 107;

bool AudioLinkOptionNamed(const std::vector<UnicodeString>& Names, const char16_t* Name) {
    return std::find(Names.begin(), Names.end(), UnicodeString(Name)) != Names.end();
}

} // namespace

TVAQEdit_AudioLink::TVAQEdit_AudioLink(TVAQEditorGUIFrame* Frame, QWidget* ParentControl,
                                       EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& Property)
    : TVAQLinkEditor(Frame, ParentControl, DataSource, Property, ClassID_AudioLink, TLinkPicker::Audio,
                     Vaqapp::VAQ_WM_LINK_AUDIO_PICKER, Vaqapp::VAQ_WM_RESET_AUDIO_PICKER) {}

TVAQAudioLink* TVAQEdit_AudioLink::GetLink() const {
    return static_cast<TVAQAudioLink*>(GetLinkControl());
}

QWidget* TVAQEdit_AudioLink::CreateLink(QWidget* Panel) {
    auto* link = new TVAQAudioLink(Panel);
    link->OnIDChange = [this](TVAQAudioLink* Sender) { WriteReceived(Sender->GetReceivedID()); };
    return link;
}

void TVAQEdit_AudioLink::AddLinkControls() {
    QPushButton* button = GetSelectButton();
    FPhaseCheckBox = new QCheckBox(QString::fromStdU16String(u"Phase (\u03C6)"), GetPanel());
    FPhaseCheckBox->move(button->x() + button->width() + ScaleSize(10), ScaleSize(8));
    FPhaseCheckBox->resize(FPhaseCheckBox->sizeHint());
    QObject::connect(FPhaseCheckBox, &QCheckBox::clicked, FPhaseCheckBox, [this] { OnPhaseClick(); });
    FPhaseCheckBox->setVisible(FEnablePhase);
}

void TVAQEdit_AudioLink::ShowValue(Bo_ns::IVAQClass* Value) {
    ++FUpdateDepth;
    auto* id = dynamic_cast<Pxd_ns::TAudioID*>(Value);
    TVAQAudioLink* link = GetLink();
    link->SetAudioID(id);
    const bool assigned = id && id->GetValue() != 0;
    // The source's device is named when it is another than the edited object's.
    Pxd_ns::IBaseDevice* source = assigned ? id->GetSourceDevice() : nullptr;
    Pxd_ns::IBaseDevice* owner = id ? id->GetAudioDevice() : nullptr;
    link->SetShowDevice(source != nullptr && owner != nullptr && source != owner);
    link->SetShowStereo(FShowStereo && GetControlOptions()->GetPropValue<int32_t>(u"ShowStereo") != 0);
    FPhaseCheckBox->setChecked(assigned && id->GetPhase());
    FPhaseCheckBox->setEnabled(FEnablePhase && assigned);
    FPhaseCheckBox->setVisible(FEnablePhase);
    --FUpdateDepth;
}

void TVAQEdit_AudioLink::DoClear() {
    if (TVAQAudioLink* link = GetLink())
        link->SetAudioID(nullptr);
}

void TVAQEdit_AudioLink::DeclareOptions() {
    TVAQEditorBase::DeclareOptions();
    Vaq_ctrls::TControlOptions* options = GetControlOptions();
    options->DeclareInt32(u"EnablePhase", 0);
    options->DeclareInt32(u"ShowStereo", 0);
    FEnablePhase = FShowStereo = false;
}

void TVAQEdit_AudioLink::ReadOptions(const std::vector<UnicodeString>& AssignedNames) {
    // Naming the phase is enough, whatever value it is given.
    FEnablePhase = AudioLinkOptionNamed(AssignedNames, u"EnablePhase");
    FShowStereo = !AssignedNames.empty();
    if (FPhaseCheckBox)
        FPhaseCheckBox->setVisible(FEnablePhase);
}

const void* TVAQEdit_AudioLink::PickerID(Bo_ns::IVAQClass* Value) const {
    return static_cast<const Pxd_ns::IAudioID*>(dynamic_cast<Pxd_ns::TAudioID*>(Value));
}

void TVAQEdit_AudioLink::OnPhaseClick() {
    if (FUpdateDepth > 0 || !FDataSource || !FirstSelectedManager(FDataSource))
        return;
    EC_ns::TVAQEditCtrlDragObject* parameters = FDataSource->GetDragObject(AudioLinkPhaseAction);
    if (!parameters)
        return;
    parameters->SetParameter(u"AudioIDProp", FProperty);
    parameters->SetParameter(u"Phase", FPhaseCheckBox->isChecked());
    FDataSource->ExecuteAction(AudioLinkPhaseAction, parameters);
    parameters->Reset();
}

TVAQEditorBase* CreateEditAudioLink(TVAQEditorGUIFrame* Frame, QWidget* Parent,
                                    EC_ns::TVAQEditControllerBase* DataSource, const UnicodeString& PropertyName) {
    return new TVAQEdit_AudioLink(Frame, Parent, DataSource, PropertyName);
}

const TVAQClassDocInfo* EditAudioLinkDocInfo() {
    static const TVAQClassDocInfo dataTypes[] = {
        {u"TAudioID", u"Property vom typ [PX5_AUDIOID] (@ref SpecialTypes)", 0, nullptr}};
    static const TVAQClassDocInfo options[] = {
        {u"PickProperty", u"Siehe ...", 0, nullptr},
        {u"EnablePhase", u"Blendet eine CheckBox für das setzen des Phasen Bits ein.", 0, nullptr},
    };
    static const TVAQClassDocInfo children[] = {
        {u"data", u"Folgende Typen werden unterstützt", 1, dataTypes},
        {u"options", u"Unterstüte Options", 2, options},
        {u"enabled", u"Siehe ...", 0, nullptr},
        {u"visible", u"Siehe ...", 0, nullptr},
        {u"align", u"Siehe ...", 0, nullptr},
        {u"margins", u"Siehe ...", 0, nullptr},
    };
    static const TVAQClassDocInfo record{u"AudioLink",
                                         u"Control um die mit data angegebenen AudioID zu editieren.<br></br>Mit dem "
                                         u"Button Select.. werden alle zuweisbaren AudioIDs im AudioTree eingeblendet.",
                                         6, children};
    return &record;
}

} // namespace Vaqobjecteditor_ns
