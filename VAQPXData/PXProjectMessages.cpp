// The messages of the project manager, registered with the log engine once.
#include "VAQPXData/PXProjectManager.h"

#include "VAQUtil/VAQInfoFormatter.h"

#include <iterator>

namespace Pxd_ns {

namespace {

const Vaqinfo_ns::TVAQMessageRow ManagerMessages[] = {
    {0xa1020001, u"%s"},
    {0xa1020002, u"This file was saved by an OLDER version of the VAQ Plexor.\n\nIf you save the file, it will be converted to the new file format."},
    {0x21020004, u"The selected project file is based on data spec. %s while this application uses only the older spec. %s.\nThe file will be read but not all functions may be supported."},
    {0xa1020005, u"The file format is too old to be used with this software.\n Possible solutions: \n- use software version %s to edit this file. \n- contact VAQ support to get a newer version of Plexor and learn how to convert the file to the new file format."},
    {0xa1020006, u"Error in data format.\nPlease contact VAQ support.\n\nError: %s"},
    {0xa1020007, u"This software is too old to be used with this file.\nAt least version %s is needed to open this file."},
    {0xa1020008, u"Errors ocurred during rename of project file backups. \nPlease check the project file directory."},
    {0xa102000c, u"Wrong file type"},
    {0x21020032, u"Plexor corrected some configuration issues during the file load process.\n\nSome of them may need your attention. See the message log below for more details"},
    {0x21020034, u"Attention: Project is linked to inofficial HWDB!\n\n- Do not provide this file to customers. \n- Close Plexor before editing official projects!"},
    {0x21020035, u"You received a project file which contains an inofficial data base.\nIn order to protect other project files from beeing modified with such a data base, Plexor is set to a restricted mode now.\nYou need to restart Plexor for editing other projects again.\n\nPlease contact VAQ Support to correct the current project.\n\n"},
    {0xa102002d, u"This project was created with NA2Config.\nIf you save the file with the Plexor now, you will not be able to edit this file with NA2Config.\n\nDo you want to continue?"},
    {0x61020041, u"[VAQ Internal Message - there is another official variant! Disable VAQMode for testing.]\n\nThis project was created with a wizard. Do you want to change the file type?\n\nYES: New file is VP9, unusable for wizards\nNO: keep current file type with editings causing risk of defective wizard"},
    {0xa1020040, u"The backup file could not be created.\n\nPlease save the file using a different name.\n\nFile to save:%s\nBackup file name: %s"},
    {0xa102004f, u"The file was created with a different preview software version.\n\nPlease use the version %s to open the file again!"},
    {0x61020014, u"An updated hardware information file is available for this project.\n\nDo you want to apply the file to this project?"},
    {0x81020015, u"Hardware description info was successfully updated"},
    {0xa1020016, u"HWInfo Dataset was not changed for unknown reason.\n\nThe project file was not touched. You may continue with you work."},
    {0x8102001e, u"Operation done OK."},
    {0xa1020036, u"Cannot import. The selected file provides too many views.\n\nPlease remove %d Views either from your import data or this project!"},
    {0xa1020037, u"Cannot import. The selected file provides too many userdefined colors.\n\nPlease remove %d Colors either from your import data or this project or use identical ExportIDs!"},
    {0xa1020038, u"Cannot import. The selected file provides too many picture resources.\n\nPlease remove %d Files either from your import data or this project!"},
    {0xa1020039, u"Cannot import. The selected file contains too much picture data. This would exceed configuration limit."},
    {0xa102003a, u"Cannot import. The selected file contains too many button elements."},
    {0xa102003b, u"Cannot import. The selected file contains too many encoder/potentiometer elements."},
    {0xa1020049, u"Cannot import. The selected file contains too many color palettes.\n\nPlease remove %d Palettes either from your import data or this project or use identical ExportIDs to merge them!"},
    {0xa1020050, u"Cannot import. The selected file provides too many font defintions.\n\nPlease remove %d fonts either from your import data or this project!"},
};

} // namespace

void RegisterProjectManagerMessages() {
    // Each manager registers them: the log engine forgets its table when it stops.
    Vaqinfo_ns::InfoFormatter().RegisterMessages(ManagerMessages, static_cast<int>(std::size(ManagerMessages)));
}

} // namespace Pxd_ns
