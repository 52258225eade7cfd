// The catalogue of hardware record classes and its registration with the class broker.
#include "HWDB/DataSet/HWRecordClasses.h"

#include "HWDB/Classes/HWConfigControlActions.h"
#include "HWDB/Classes/HWXMLClass.h"
#include "HWDB/Core/HWDefineInfo.h"
#include "HWDB/DataSet/HWInfoRoot.h"
#include "HWDB/Records/HWChangeMessage.h"
#include "HWDB/Records/HWChannel.h"
#include "HWDB/Records/HWDisplay.h"
#include "HWDB/Records/HWFctBlock.h"
#include "HWDB/Records/HWInterface.h"
#include "HWDB/Records/HWKeyLogic.h"
#include "HWDB/Records/HWPartInfo.h"
#include "HWDB/Records/HWPartMode.h"
#include "HWDB/Records/HWPatchRouting.h"
#include "HWDB/Records/HWProperty.h"
#include "HWDB/Records/HWRelations.h"
#include "HWDB/Records/HWResource.h"
#include "HWDB/Records/HWSignal.h"
#include "HWDB/Records/HWStringList.h"
#include "HWDB/Views/HWDrawing.h"
#include "HWDB/Views/HWMetafiles.h"
#include "HWDB/Views/HWViewAssistant.h"
#include "Platform/DebugOutput.h"
#include "VAQData/Core/VAQClassBroker.h"
#include "VAQData/Identifiers/IDScheme.h"
#include "VAQData/Identifiers/ItemIDRef.h"

#include <atomic>
#include <iterator>

namespace Hwinfo_ns {

namespace {

struct TRecordClass {
    const TVAQClassID* ClassID;
    Bo_ns::TVAQClassCreateFunc Create;
    const char* Name;
};

const TRecordClass RecordClasses[] = {
    {&THWChannel::ClassID, &CreateHWRecord<THWChannel>, "Hwinfo_ns::THWChannel"},
    {&THWEncoder::ClassID, &CreateHWRecord<THWEncoder>, "Hwinfo_ns::THWEncoder"},
    {&THWDisplay::ClassID, &CreateHWRecord<THWDisplay>, "Hwinfo_ns::THWDisplay"},
    {&THWDisplayLine::ClassID, &CreateHWRecord<THWDisplayLine>, "Hwinfo_ns::THWDisplayLine"},
    {&THWConfigControlAction::ClassID, &CreateHWRecord<THWConfigControlAction>, "Hwinfo_ns::THWConfigControlAction"},
    {&THWConfigControlActionBehavior::ClassID, &CreateHWRecord<THWConfigControlActionBehavior>,
     "Hwinfo_ns::THWConfigControlActionBehavior"},
    {&THWKeyInfo::ClassID, &CreateHWRecord<THWKeyInfo>, "Hwinfo_ns::THWKeyInfo"},
    {&THWLogic::ClassID, &CreateHWRecord<THWLogic>, "Hwinfo_ns::THWLogic"},
    {&THWPartCombi::ClassID, &CreateHWRecord<THWPartCombi>, "Hwinfo_ns::THWPartCombi"},
    {&THWFctBlock::ClassID, &CreateHWRecord<THWFctBlock>, "Hwinfo_ns::THWFctBlock"},
    {&THWPartInfo::ClassID, &CreateHWRecord<THWPartInfo>, "Hwinfo_ns::THWPartInfo"},
    {&THWPartMode::ClassID, &CreateHWRecord<THWPartMode>, "Hwinfo_ns::THWPartMode"},
    {&THWResource::ClassID, &CreateHWRecord<THWResource>, "Hwinfo_ns::THWResource"},
    {&THWStringInfo::ClassID, &CreateHWRecord<THWStringInfo>, "Hwinfo_ns::THWStringInfo"},
    {&THWStringList::ClassID, &CreateHWRecord<THWStringList>, "Hwinfo_ns::THWStringList"},
    {&THWProperty::ClassID, &CreateHWRecord<THWProperty>, "Hwinfo_ns::THWProperty"},
    {&THWInfoRoot::ClassID, &CreateHWRecord<THWInfoRoot>, "Hwinfo_ns::THWInfoRoot"},
    {&THWPatch::ClassID, &CreateHWRecord<THWPatch>, "Hwinfo_ns::THWPatch"},
    {&THWRouting::ClassID, &CreateHWRecord<THWRouting>, "Hwinfo_ns::THWRouting"},
    {&THWDefine::ClassID, &CreateHWRecord<THWDefine>, "Hwinfo_ns::THWDefine"},
    {&THWChangeMessage::ClassID, &CreateHWRecord<THWChangeMessage>, "Hwinfo_ns::THWChangeMessage"},
    {&THWRelation::ClassID, &CreateHWRecord<THWRelation>, "Hwinfo_ns::THWRelation"},
    {&THWSignal::ClassID, &CreateHWRecord<THWSignal>, "Hwinfo_ns::THWSignal"},
    {&THWInterface::ClassID, &CreateHWRecord<THWInterface>, "Hwinfo_ns::THWInterface"},
    {&THWPaintCmd::ClassID, &CreateHWRecord<THWPaintCmd>, "Hwinfo_ns::THWPaintCmd"},
    {&THWPartView::ClassID, &CreateHWRecord<THWPartView>, "Hwinfo_ns::THWPartView"},
    {&THWMetafile::ClassID, &CreateHWRecord<THWMetafile>, "Hwinfo_ns::THWMetafile"},
    {&THWAssistedKey::ClassID, &CreateHWRecord<THWAssistedKey>, "Hwinfo_ns::THWAssistedKey"},
    {&THWViewElem::ClassID, &CreateHWRecord<THWViewElem>, "Hwinfo_ns::THWViewElem"},
    {&THWViewTemplate::ClassID, &CreateHWRecord<THWViewTemplate>, "Hwinfo_ns::THWViewTemplate"},
    {&THWViewAssistant::ClassID, &CreateHWRecord<THWViewAssistant>, "Hwinfo_ns::THWViewAssistant"},
};

std::atomic<bool> Registered{false};

// The filter of the fitter data type: every fitter may be named.
const Bo_ns::TNoFilter FitterFilter;

} // namespace

void RegisterHWInfoTypes() {
    if (Registered.exchange(true))
        return;
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    if (Broker == nullptr) {
        Platform::OutputDebugString(u"Class Broker not initialized!");
        Registered.store(false);
        return;
    }
    size_t Done = 0;
    try {
        for (const TRecordClass& Class : RecordClasses) {
            Broker->Register(Class.ClassID, Class.Create, Class.Name);
            ++Done;
        }
        RegisterXMLClassTypes();
    } catch (...) {
        // A refused class leaves nothing of the catalogue behind.
        for (size_t I = 0; I < Done; ++I)
            Broker->Unregister(RecordClasses[I].ClassID);
        Registered.store(false);
        throw;
    }
    // The broker keeps the definition registered first; a later one is deleted by it.
    Broker->RegisterDataType(u"HWI_HWFITTER", new Bo_ns::TVAQItemIDDef(&HWFitterSchema, &FitterFilter, 0, nullptr));
}

void UnregisterHWInfoTypes() {
    if (!Registered.exchange(false))
        return;
    Bo_ns::TVAQClassBroker* Broker = Bo_ns::GetClassBroker();
    for (const TRecordClass& Class : RecordClasses)
        Broker->Unregister(Class.ClassID);
    UnregisterXMLClassTypes();
}

} // namespace Hwinfo_ns
