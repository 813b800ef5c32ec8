// The fuzzer's build of Nordal leaves out the picture operations of NetHelper: a decoded picture
// notice would otherwise open a picture-server connection for every input. Here the notice's
// record is read whole and its name put through the same check a download makes; the request
// operations are never called by a decoder.
#include <winsock2.h>

#include "FuzzTargets.h"
#include "NetHelper.h"
#include "TransPic.h"

void NetHelper::onSendPicNotice(__tagSendPicReq* record, int)
{
    if (!record)
        return;
    TouchFuzzBytes(record, sizeof *record);
    IsPlainFileName(record->szFileName, sizeof record->szFileName);
}

bool NetHelper::reqSendPic(__tagSendPicReq*, const std::string&, int)
{
    return false;
}

bool NetHelper::reqSendPicFinish(__tagSendPicReq*, int)
{
    return false;
}

bool NetHelper::reqSendPicContent(__tagPicFileContent*)
{
    return false;
}

bool NetHelper::reqGetPicContent(__tagGetPicContentReq*)
{
    return false;
}

bool NetHelper::reqSendCustPicContext(__tagUpCustPicReq*)
{
    return false;
}

bool NetHelper::reqDownCustPic(__tagDownCustPicReq*)
{
    return false;
}

bool NetHelper::reqSendCustPic(CUSTIMG_TYPE, __tagUpCustPicReq*, const std::string&, int)
{
    return false;
}
