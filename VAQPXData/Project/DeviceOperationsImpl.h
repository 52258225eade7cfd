// What the device operations of the project manager share inside the library: the root and the devices of a project
// as the operations reach them.
#pragma once

#include "VAQPXData/Project/PXProjectManager.h"

#include <cstdint>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Pxd_ns {

class TBaseDevice;
class TPXProject;

// The project root of a managed project, or null.
TPXProject* DevOpRootOf(IPXManagedProject* Project);
// The device as the device class, or null.
TBaseDevice* DevOpDeviceOf(IBaseDevice* Device);
// The root of the device's project, or null.
TPXProject* DevOpRootOfDevice(TBaseDevice* Device);
// The project's devices of every list, in list order.
std::vector<TBaseDevice*> DevOpDevices(TPXProject& Root);
// The project's device with the block id, or null.
TBaseDevice* DevOpFindDevice(TPXProject& Root, uint32_t ID);
// Removes the device from its list; false when it is in none.
bool DevOpRemoveDevice(TBaseDevice* Device);
// Enters the device in the project's list of all devices.
void DevOpEnrol(TPXProject& Root, TBaseDevice* Device);
// The project without categories takes those of the other one.
void DevOpTakeCategories(TPXProject& Into, TPXProject& From);
// Gives the device the first free name "Device_<n>" (from its own number on) when another device has its name.
void DevOpUniqueName(TBaseDevice* Device);
// Resolves the references of the tree again through the model's passes; the pass's code, 0 without
// passes.
int16_t DevOpResolveReferences(const char16_t* RootName, Bo_ns::IBlockObject* Object);

} // namespace Pxd_ns
