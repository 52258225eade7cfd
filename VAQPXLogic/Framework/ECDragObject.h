// TVAQEditCtrlDragObject: the drag object of the edit controllers, which also carries the named parameters of an
// action in the dynamic property group "__ACTION_PARAMS__".
#pragma once

#include "Platform/UnicodeString.h"
#include "VAQData/Core/ObjectList.h"
#include "VAQData/Core/VAQEditObject.h"
#include "VAQData/Core/VAQPropertyData.h"
#include "VAQData/Properties/VAQPropertyManager.h"
#include "VAQPXLogic/Framework/ActionParamTypes.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Platform {
class TCustomAction;
}

namespace EC_ns {

class TVAQEditControllerBase;
class TVAQViewControl;

// The property group of the action parameters.
inline constexpr const char16_t* ActionParamsGroup = u"__ACTION_PARAMS__";

// Flags of a drag object.
enum : uint32_t {
    edfOwnSources = 0x1,       // source entries added while set are private copies, released when cleared
    edfDragStarted = 0x2,      // the object belongs to a drag that started in a view
    edfClearSourcesOnly = 0x8, // the end of a drag clears only the sources instead of a reset
};

// Erases the entries of the list whose block object is the object or lies below it (private copies
// stay: they belong to the list).
void DropListReferencesBelow(Bo_ns::TObjectsList& List, Bo_ns::IBlockObject* Object);

class TVAQEditCtrlDragObject : public Bo_ns::TVAQEditObject {
public:
    // The dragged control and the controller the drag or action comes from (either may be null).
    TVAQEditCtrlDragObject(TVAQViewControl* Control, TVAQEditControllerBase* Source);
    ~TVAQEditCtrlDragObject() override;
    TVAQEditCtrlDragObject(const TVAQEditCtrlDragObject&) = delete;
    TVAQEditCtrlDragObject& operator=(const TVAQEditCtrlDragObject&) = delete;

    UnicodeString GetLabel() override { return u"DragObject"; }
    bool SetLabel(const UnicodeString&) override { return false; }
    int32_t CopyPropertiesFrom(Bo_ns::IVAQEditObject*) override { return 0; }

    // ---- Named parameters ----
    // Stores the value under the upper-cased name with the property type of T (texts unchanged);
    // true when stored. An existing parameter of another type is replaced.
    template <class T>
    bool SetParameter(std::u16string_view Name, T Value) {
        using V = std::remove_cv_t<T>;
        if constexpr (std::is_pointer_v<V> && !std::is_same_v<V, char16_t*> && !std::is_same_v<V, const char16_t*>) {
            return SetPointer(Name, typeid(V), const_cast<void*>(static_cast<const void*>(Value)));
        } else if constexpr (std::is_same_v<V, char16_t*> || std::is_same_v<V, const char16_t*>) {
            return SetData(Name, typeid(V), Bo_ns::TVAQPropertyData(std::u16string_view(Value ? Value : u"")));
        } else if constexpr (std::is_same_v<V, UnicodeString>) {
            return SetData(Name, typeid(V), Bo_ns::TVAQPropertyData(std::u16string_view(Value)));
        } else if constexpr (std::is_same_v<V, bool>) {
            return SetData(Name, typeid(V), Bo_ns::TVAQPropertyData(Value));
        } else {
            return SetData(Name, typeid(V), Bo_ns::TVAQPropertyData(Value));
        }
    }
    bool SetParameter(std::u16string_view Name, const char16_t* Value) {
        return SetParameter<const char16_t*>(Name, Value);
    }

    // The named parameter: integers, bool and text through their property value, pointers as they
    // were stored; the type's zero value when missing.
    template <class T>
    T GetParameter(std::u16string_view Name) {
        if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, const char16_t*>) {
            return static_cast<T>(GetPointer(Name));
        } else if constexpr (std::is_same_v<T, UnicodeString>) {
            return GetText(Name);
        } else if constexpr (std::is_same_v<T, bool>) {
            return GetNumber(Name) != 0;
        } else {
            return static_cast<T>(GetNumber(Name));
        }
    }
    // The parameter's value as stored; false when missing.
    bool GetParameterData(std::u16string_view Name, Bo_ns::TVAQPropertyData& Value);
    // Whether the named parameter is present.
    bool HasProperty(std::u16string_view Name);
    // The parameters' property manager.
    Bo_ns::IVAQPropertyManager* GetParameters() noexcept { return &FParams; }
    size_t GetParameterCount();

    // ---- Object lists ----
    Bo_ns::TObjectsList& GetDragSrcObjs() noexcept { return FSrcObjs; }
    Bo_ns::TObjectsList& GetDragHitObjs() noexcept { return FHitObjs; }
    // Appends the object as a source (a private copy while edfOwnSources is set).
    void AddDragSrcObj(Bo_ns::IVAQEditObject* Object);
    void ClearDragSrcObjs();
    void ClearDragHitObjs() { FHitObjs.Clear(); }

    // Empties the object for reuse: lists, positions, action information and parameters.
    void Reset();
    // The end of a drag: with edfClearSourcesOnly only the sources are cleared, else Reset.
    void Finished();
    // Drops every reference to the object and to objects below it.
    void DropReferencesBelow(Bo_ns::IBlockObject* Object);

    void SetFlags(uint32_t Mask, bool On) noexcept { FFlags = On ? (FFlags | Mask) : (FFlags & ~Mask); }
    uint32_t GetFlags() const noexcept { return FFlags; }

    int32_t ActionID = 0;
    // What the action last run with these parameters answered; set when it ends, before its last states are told.
    bool Result = false;
    bool Accepted = false;
    int32_t DropRow = -1; // -1: empty space
    int32_t DropColumn = 0;
    int32_t DropMode = 0;
    int32_t DropX = 0;
    int32_t DropY = 0;
    int32_t Index = 0;
    uint16_t ShiftState = 0;
    uint8_t DragState = 0;
    TVAQViewControl* Control = nullptr;                 // not owned
    TVAQViewControl* TargetControl = nullptr;           // not owned
    TVAQEditControllerBase* SourceController = nullptr; // not owned
    TVAQEditControllerBase* TargetController = nullptr; // not owned; the controller that accepted the drag
    Platform::TCustomAction* SenderAction = nullptr;    // not owned

private:
    class TParamManager : public Bo_ns::TVAQPropertyManager {
    public:
        TParamManager() : Bo_ns::TVAQPropertyManager(nullptr) {}
    };

    bool SetData(std::u16string_view Name, std::type_index Type, const Bo_ns::TVAQPropertyData& Value);
    bool SetPointer(std::u16string_view Name, std::type_index Type, void* Value);
    int64_t GetNumber(std::u16string_view Name);
    UnicodeString GetText(std::u16string_view Name);
    void* GetPointer(std::u16string_view Name);
    void ClearParameters();

    TParamManager FParams;
    std::map<UnicodeString, void*> FPointers; // pointer parameters by upper-cased name
    Bo_ns::TObjectsList FSrcObjs;
    Bo_ns::TObjectsList FHitObjs;
    uint32_t FFlags = 0;
};

} // namespace EC_ns
