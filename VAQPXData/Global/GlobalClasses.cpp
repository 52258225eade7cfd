// RegisterGlobalClasses: the creator rows of the global data node and the project-wide objects.
#include "VAQPXData/Global/GlobalClasses.h"

#include "VAQPXData/Base/PXParamPreparers.h"
#include "VAQPXData/Global/AuthGroup.h"
#include "VAQPXData/Global/Category.h"
#include "VAQPXData/Global/ColorCode.h"
#include "VAQPXData/Global/ColorPalette.h"
#include "VAQPXData/Global/FontInfo.h"
#include "VAQPXData/Global/GlobalData.h"
#include "VAQPXData/Global/GlobalLabel.h"
#include "VAQPXData/Global/GlobalLogic.h"
#include "VAQPXData/Global/GlobalPot.h"
#include "VAQPXData/Global/GlobalResource.h"
#include "VAQPXData/Global/InterfaceRules.h"
#include "VAQPXData/Global/PXDataHWInfo.h"
#include "VAQPXData/Global/PXFileManager.h"
#include "VAQPXData/Global/PXFileRessource.h"
#include "VAQPXData/Global/PXFileRessourceInfo.h"
#include "VAQPXData/Global/TalkbackMember.h"
#include "VAQPXData/Global/TalkbackSystem.h"

namespace Pxd_ns {

void RegisterGlobalClasses(IPXClassRegistrar& Registrar) {
    using enum TPXCreatorForm;
    static constexpr TPXCreatorRow Rows[] = {
        {"TPXDataHWInfo", "Pxd_ns::TPXDataHWInfo", A, "", &TPXDataHWInfo::Create},
        {"TGlobalData", "Pxd_ns::TGlobalData", A, "", &TGlobalData::Create},
        {"TTalkbackSystem", "Pxd_ns::TTalkbackSystem", A, "", &TTalkbackSystem::Create},
        {"TAuthGroup", "Pxd_ns::TAuthGroup", A, "", &TAuthGroup::Create},
        {"TGlobalLogic", "Pxd_ns::TGlobalLogic", A, "", &TGlobalLogic::Create},
        {"TGlobalLogicBase", "Pxd_ns::TGlobalLogicBase", A, "", &TGlobalLogicBase::Create},
        {"TGlobalResource", "Pxd_ns::TGlobalResource", A, "", &TGlobalResource::Create},
        {"TSubscriber", "Pxd_ns::TSubscriber", A, "", &TSubscriber::Create},
        {"TGlobalPot", "Pxd_ns::TGlobalPot", A, "", &TGlobalPot::Create},
        {"TGlobalPotBase", "Pxd_ns::TGlobalPotBase", A, "", &TGlobalPotBase::Create},
        {"TColorCode", "Pxd_ns::TColorCode", A, "", &TColorCode::Create},
        {"TColorRef", "Pxd_ns::TColorRef", B, "", &TColorRef::Create, &PrepareValueIndexParams},
        {"TFontInfo", "Pxd_ns::TFontInfo", A, "", &TFontInfo::Create},
        {"TColorPalette", "Pxd_ns::TColorPalette", A, "", &TColorPalette::Create},
        {"TColorPalettes", "Pxd_ns::TColorPalettes", A, "0, \"\", 0x10", &TColorPalettes::Create},
        {"TGlobalLabel", "Pxd_ns::TGlobalLabel", A, "", &TGlobalLabel::Create},
        {"TGlobalLabelBase", "Pxd_ns::TGlobalLabelBase", A, "", &TGlobalLabelBase::Create},
        {"TPXFileSet", "Pxd_ns::TPXFileSet", A, "", &TPXFileSet::Create},
        {"TPXFileManager", "Pxd_ns::TPXFileManager", A, "", &TPXFileManager::Create},
        {"TPXFileRessourceInfo", "Pxd_ns::TPXFileRessourceInfo", A, "", &TPXFileRessourceInfo::Create},
        {"TPXFileRessourceStream", "Pxd_ns::TPXFileRessourceStream", A, "", &TPXFileRessourceStream::Create},
        {"TCategory", "Pxd_ns::TCategory", A, "", &TCategory::Create},
        {"TTalkbackMember", "Pxd_ns::TTalkbackMember", A, "", &TTalkbackMember::Create},
    };
    Registrar.Enter(Rows);
}

} // namespace Pxd_ns
