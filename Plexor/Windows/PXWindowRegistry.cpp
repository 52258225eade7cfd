// The registry of the tool windows' factories and the orders in which the main window makes and frees them.
#include "PXWindowRegistry.h"

namespace Plexor_ns {

const std::vector<UnicodeString>& StartToolWindows() {
    static const std::vector<UnicodeString> Order = {
        OptionsWindowName,      LogicSourcesWindowName, PortsWindowName,      FittingWindowName,
        IDsViewWindowName,      KeyFunctionsWindowName, PotSourcesWindowName, HistoryWindowName,
        AudioSourcesWindowName, UnitPrintViewWindowName};
    return Order;
}

const std::vector<UnicodeString>& CleanUpFirstWindows() {
    static const std::vector<UnicodeString> Order = {LogicSourcesWindowName, AudioSourcesWindowName, PortsWindowName,
                                                     PotSourcesWindowName,   KeyFunctionsWindowName, IDsViewWindowName,
                                                     FittingWindowName,      StatisticsWindowName,   TreeFrameName,
                                                     LogicFormName,          HistoryWindowName};
    return Order;
}

void TPXWindowRegistry::Register(const UnicodeString& ClassName, TPXToolWindowFactory Factory) {
    if (!Factory) {
        Unregister(ClassName);
        return;
    }
    FFactories[ClassName] = std::move(Factory);
}

void TPXWindowRegistry::Unregister(const UnicodeString& ClassName) {
    FFactories.erase(ClassName);
}

bool TPXWindowRegistry::Has(const UnicodeString& ClassName) const {
    return FFactories.count(ClassName) != 0;
}

std::unique_ptr<IPXToolWindow> TPXWindowRegistry::Create(const UnicodeString& ClassName, QWidget* Owner) const {
    const auto Found = FFactories.find(ClassName);
    if (Found == FFactories.end())
        return nullptr;
    std::unique_ptr<IPXToolWindow> Window = Found->second(Owner);
    return Window && Window->Window() != nullptr ? std::move(Window) : nullptr;
}

TPXWindowRegistry& WindowRegistry() {
    static TPXWindowRegistry Registry;
    return Registry;
}

} // namespace Plexor_ns
