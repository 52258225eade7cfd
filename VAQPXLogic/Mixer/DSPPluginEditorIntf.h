// IVAQDSPPluginEditor: what a plug-in parameter editor calls on a controller whose rows are DSP plug-in instances.
#pragma once

#include <cstdint>

namespace Pxd_ns {

// Reached by a cast of the controller; the selection of the controller is what the calls work on.
class IVAQDSPPluginEditor {
public:
    // The bus count the editor offers ("RESOURCE.MAX_BUSES" of the edited object), 0 without one.
    virtual uint32_t GetMaxBuses() = 0;
    // Sets the parameter with the index Tag to Value on every selected plug-in instance as one undo step; whether
    // anything changed.
    virtual bool SetParamForSelection(uint8_t Tag, int32_t Value) = 0;
    // Sets the selected plug-in instances back to their firmware defaults as one undo step; whether anything changed.
    virtual bool ResetSelection() = 0;

protected:
    ~IVAQDSPPluginEditor() = default;
};

} // namespace Pxd_ns
