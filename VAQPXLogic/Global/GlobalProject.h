// The application's active project and its global data, as the controllers of the project-wide lists reach them.
#pragma once

namespace Pxd_ns {

class IGlobalData;
class IPXObject;
class IPXProject;

// The application's active project; null without application or project.
IPXProject* ActiveProject();
// The project's global data; null without project or global data.
IGlobalData* GlobalDataOf(IPXProject* Project);
// The number of devices the project holds (0 without project).
unsigned ProjectDeviceCount(IPXProject* Project);
// A limit constant read through the object (read as unsigned, so -1 allows everything); 0 without object and for the
// no-value marker.
unsigned LimitConst(IPXObject* Object, const char16_t* Key);

} // namespace Pxd_ns
