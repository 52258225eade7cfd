// The project's global data as the model calls it: global resources, their subscribers, the extra data and the
// talkback system.
#pragma once

#include <cstdint>

namespace Bo_ns {
class IItemIDProviding;
}

namespace Pxd_ns {

class IGlobalResource;
class IPXObject;

// A subscriber of a global resource.
class ISubscriber {
public:
    // The global resource the subscriber belongs to, or null.
    virtual IGlobalResource* GetGlobalResource() = 0;

protected:
    ~ISubscriber() = default;
};

// A global resource.
class IGlobalResource {
public:
    // The global resource id that the resource part reports.
    virtual uint32_t GetGlobalResourceID() = 0;

protected:
    ~IGlobalResource() = default;
};

// The project's extra data.
class IExtraData {
public:
    virtual IPXObject* AsPXObject() = 0;
    // The resource-file manager, which provides the ids of the project's file items, or null.
    virtual Bo_ns::IItemIDProviding* GetFileManager() { return nullptr; }

protected:
    ~IExtraData() = default;
};

// The talkback system, told apart by its kind alone.
class ITalkbackSystem {
protected:
    ~ITalkbackSystem() = default;
};

} // namespace Pxd_ns
