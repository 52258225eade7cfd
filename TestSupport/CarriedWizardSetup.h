// The wizard console as the program carries it, for tests that make one: the XML-defined parts, the process's
// wizard maker, the program's constants table over the definitions, the real install container, the program's TFT
// transfer and the wizard's reader of the carried item's version.
#pragma once

#include "VAQInstaller/Installer.h"
#include "VAQPXData/Base/XMLDefined.h"
#include "VAQPXData/Ids/Constants.h"
#include "VAQPXData/Intf/ModelPorts.h"
#include "VAQPXData/Intf/XMLDefinedIntf.h"
#include "VAQPXData/Project/PXProjectManager.h"
#include "VAQPXData/TFT/TFTExportData.h"
#include "VAQPXData/Wizard/WizardsConfigHelper.h"
#include "VAQUtil/VAQStringIniFile.h"

#include <string_view>

namespace vaqtest {

class TCarriedWizardSetup {
public:
    // Before the first project is made: the program's start gives every XML-defined object its part.
    void SetXMLDefined() { PreviousXMLDefined = Pxd_ns::SetXMLDefinedFactory(&Pxd_ns::MakeVAQXMLDefined); }
    // On the manager: the wizard maker, the constants table, the carried container, the TFT transfer and the
    // version reader. False when the carried container does not open.
    bool Install(Pxd_ns::TPXProjectManager& Manager) {
        PreviousWizardMaker = Pxd_ns::GetWizardMaker();
        Pxd_ns::SetWizardMaker(&Pxd_ns::GetProcessWizardMaker());
        Pxd_ns::SetConstantsTable(&Constants);
        if (!Carried.Init(nullptr, nullptr))
            return false;
        Manager.SetInstaller(&Carried);
        Manager.SetTFTControlMaker([] { return Pxd_ns::MakeTFTDeviceTransfer(); });
        Pxd_ns::TWizardsConfigHelper::SetInstalledVersionReader([this] {
            uint32_t Installed = 0;
            return Carried.GetItemVersion(107, Installed) ? Installed : 0u;
        });
        return true;
    }
    // Before the manager goes: no version reader, and the constants table the test had.
    void Uninstall(Pxd_ns::IConstantsTable* Table) {
        Pxd_ns::TWizardsConfigHelper::SetInstalledVersionReader(nullptr);
        Pxd_ns::SetConstantsTable(Table);
    }
    // Last: the wizard maker and the XML-defined parts as they were.
    void Restore() {
        Pxd_ns::SetWizardMaker(PreviousWizardMaker);
        Pxd_ns::SetXMLDefinedFactory(PreviousXMLDefined);
    }

    const std::string_view BuiltIn = Pxd_ns::TConstants::GetBuiltInText();
    Pxd_ns::TConstants Constants{Vaqutil_ns::TStringIniFile(BuiltIn.data(), static_cast<int>(BuiltIn.size()), false)};
    Inst_ns::TVAQInstaller Carried{nullptr};
    Pxd_ns::TPXXMLDefinedFactory PreviousXMLDefined = nullptr;
    Pxd_ns::IWizardMaker* PreviousWizardMaker = nullptr;
};

} // namespace vaqtest
