// What the audio source tree reads of the project: the devices of the current project, the sources of a device by
// audio-id provider type and mixer, the units of a console with their input channels, and the device of the
// talkback matrix.
#pragma once

#include "Platform/UnicodeString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}
namespace Pxd_ns {
class IAudioIDProvider;
class IBaseDevice;
class IIOUnit;
class IPXProject;
class IVirtualMixer;
class IVirtualMixerVirtualChild;
class TAudioID;
} // namespace Pxd_ns

namespace Editorframes_ns {

// The mixer filter that lets every object through.
inline constexpr uint8_t ASAnyMixer = 255;
// The device kind of consoles.
inline constexpr int32_t ASConsoleKind = 7;

// The devices of a project, fetched once and kept until dropped (a project change drops them: they point into the
// project).
class TASDeviceCollection {
public:
    // Fetches the project's devices when none are kept; none for no project.
    void Fetch(Pxd_ns::IPXProject* Project);
    void Drop();
    bool IsFetched() const noexcept { return FFetched; }
    const std::vector<Pxd_ns::IBaseDevice*>& Devices() const noexcept { return FDevices; }
    // The kept device with the number (bits 24-31 of its audio ids), or null.
    Pxd_ns::IBaseDevice* Find(uint32_t Number) const;

private:
    std::vector<Pxd_ns::IBaseDevice*> FDevices;
    bool FFetched = false;
};

// The number of ids a provider hands out: 1 mono, 2 stereo, 6 surround 5.1, a range its own size (kept inside the
// audio address space).
uint32_t ASProviderIDCount(Pxd_ns::IAudioIDProvider& Provider);
// The mixer side of block objects. The cross-cast from a block object searches the whole class tree of the object,
// which makes it the costly part of reading a provider's mixer; where the side lies within an object depends only on
// the object's class, so the cast runs once per class and later objects of the class are answered from that.
class TASMixerSides {
public:
    Pxd_ns::IVirtualMixerVirtualChild* Of(Bo_ns::IBlockObject& Object);
    void Clear() { FClasses.clear(); }

private:
    struct TClass {
        const std::type_info* Type;
        // The side's distance from the start of the whole object; meaningless when the class has no such side.
        std::ptrdiff_t Offset;
        bool HasSide;
    };
    std::vector<TClass> FClasses;
};

// The mixer number of the object or of the first of its parents that belongs to a mixer; ASAnyMixer for none. The
// walk ends at a device; given the device the object is known to lie in, it ends there by address, without asking
// each object on the way whether it is a device (nothing above a device belongs to a mixer). Sides, when given,
// answers the casts.
uint8_t ASMixerNumberOf(Bo_ns::IBlockObject* Object, Bo_ns::IBlockObject* Device = nullptr,
                        TASMixerSides* Sides = nullptr);
// A provider that is not hidden with the mixer number of its object (ASAnyMixer: none), looked up when a mixer
// filter first asks for it: walking up the objects is the costly part of reading the providers.
struct TASProviderEntry {
    Pxd_ns::IAudioIDProvider* Provider;
    // The device whose register holds the provider.
    Bo_ns::IBlockObject* Device = nullptr;
    mutable uint8_t Mixer = ASAnyMixer;
    mutable bool MixerKnown = false;
    uint8_t MixerNumber(TASMixerSides* Sides = nullptr) const;
};

// The devices' providers by type, read once per device and kept until cleared: whoever keeps an index clears it
// whenever providers may have changed (a rebuild of the tree, a project-change notice).
class TASProviderIndex {
public:
    void Clear() {
        FDevices.clear();
        FLast = 0;
        FSides.Clear();
    }
    // The device's providers of the type, in the register's order (valid until the index is cleared).
    std::span<const TASProviderEntry> Of(Pxd_ns::IBaseDevice& Device, uint32_t Type);
    TASMixerSides& Sides() noexcept { return FSides; }

private:
    // A type's providers within a device's entries.
    struct TRun {
        uint32_t Type;
        uint32_t First;
        uint32_t Count;
    };
    // A device's providers that are not hidden in one list, a type's in one run, and the runs in the order their
    // types first come in the register.
    struct TDevice {
        Pxd_ns::IBaseDevice* Device;
        std::vector<TASProviderEntry> Entries;
        std::vector<TRun> Runs;
    };
    const TDevice& Read(Pxd_ns::IBaseDevice& Device);

    std::vector<TDevice> FDevices;
    // The device asked for last (a tree asks for one device's types in turn).
    size_t FLast = 0;
    TASMixerSides FSides;
};

// Appends silent copies of the ids of the device's providers of the type that are not hidden and, with a mixer
// filter, whose object belongs to no mixer or to that one. Returns the number appended.
size_t CollectSources(TASProviderIndex& Index, Pxd_ns::IBaseDevice& Device, uint32_t Type, uint8_t MixerFilter,
                      std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources);
// The same with an index of its own.
size_t CollectSources(Pxd_ns::IBaseDevice& Device, uint32_t Type, uint8_t MixerFilter,
                      std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources);
// The device's I/O units in its unit order, and the ids of a unit's input channels.
std::vector<Pxd_ns::IIOUnit*> ASUnits(Pxd_ns::IBaseDevice& Device);
size_t CollectUnitInputs(Pxd_ns::IBaseDevice& Device, Pxd_ns::IIOUnit& Unit,
                         std::vector<std::unique_ptr<Pxd_ns::TAudioID>>& Sources);
// Whether the id's provider carries a stereo pair.
bool ASIsStereo(Pxd_ns::TAudioID& ID);
// The device's mixers in its mixer order.
std::vector<Pxd_ns::IVirtualMixer*> ASMixers(Pxd_ns::IBaseDevice& Device);
// The number the device's audio ids carry.
uint32_t ASDeviceNumber(Pxd_ns::IBaseDevice* Device);
UnicodeString ASDeviceName(Pxd_ns::IBaseDevice* Device);
// The device that hosts the project's talkback matrix, or null.
Pxd_ns::IBaseDevice* ASTalkbackDevice(Pxd_ns::IPXProject* Project);

} // namespace Editorframes_ns
