// The seams between the controllers and the source pickers: the audio picker frame that a destination points at
// itself, the audio link field that shows a destination's source and receives a new one, and the logic picker frame.
// Model types are only declared here.
#pragma once

#include <cstdint>
#include <functional>

namespace Pxd_ns {
class IAudioID;
class ILogicID;
} // namespace Pxd_ns

namespace EC_ns {

// A field that shows an audio-id property and hears of the source chosen for it.
class IVAQAudioLinkField {
public:
    // The chosen source; valid only while the callback runs.
    using TAudioIDChange = std::function<void(IVAQAudioLinkField* Field, Pxd_ns::IAudioID* Chosen)>;

    // Shows the id (none: the empty id).
    virtual void SetAudioID(Pxd_ns::IAudioID* ID) = 0;
    // The callback raised when a source is chosen for the field (an empty one removes it).
    virtual void SetAudioIDChange(TAudioIDChange Change) = 0;

protected:
    ~IVAQAudioLinkField() = default;
};

// The process's audio source picker.
class IVAQAudioPickerFrame {
public:
    // Points the picker at a destination: the number of its device (0: none), the field that receives the choice
    // (or none), whether the tree is rebuilt in any case, and the destination's id (none: the shared empty id).
    virtual void SetLinkTarget(uint32_t DeviceID, IVAQAudioLinkField* Field, bool Force,
                               Pxd_ns::IAudioID* Destination) = 0;
    // Shows the window that holds the picker once it was pointed at a destination, else hides it.
    virtual void ShowHostForm() = 0;
    // A field that received a source makes itself the picker's receiver again (the destination stays).
    virtual void SetLinkField(IVAQAudioLinkField* Field) = 0;

protected:
    ~IVAQAudioPickerFrame() = default;
};

// A logic source picker a controller points at the logic condition it edits.
class IVAQLogicPickerFrame {
public:
    // Points the picker at a destination: the number of its device (0: none), the object that receives the choice
    // (opaque, owned by the caller), whether the tree is rebuilt in any case, and the destination's id (none: no
    // destination id).
    virtual void SetLinkTarget(uint32_t DeviceID, void* Target, bool Force, Pxd_ns::ILogicID* Destination) = 0;
    // Shows or hides the window that holds the picker, as the picker's own state says.
    virtual void ShowHostForm() = 0;

protected:
    ~IVAQLogicPickerFrame() = default;
};

// The process's audio picker, published by the window that holds it (none before and after).
IVAQAudioPickerFrame* GetAudioPickerFrame() noexcept;
void SetAudioPickerFrame(IVAQAudioPickerFrame* Picker) noexcept;
// The process's logic picker, published by the window that holds it (none before and after).
IVAQLogicPickerFrame* GetLogicPickerFrame() noexcept;
void SetLogicPickerFrame(IVAQLogicPickerFrame* Picker) noexcept;

} // namespace EC_ns
