/*
 * Merges the core rows with every family's rows into one list sorted by command and built once,
 * then answers command lookups by binary search.
 */
#include "Dispatch.h"

#include <algorithm>
#include <vector>

#include "ClientWrapper.h"
#include "LoginMessages.h"

namespace {

// Used for a DISPATCH_CUSTOM row, so record is NULL; only the length reaches onLoginResp.
void HandleLoginResp(ClientWrapper* conn, int, void*, int length)
{
    conn->onLoginResp(length);
}

const DispatchRow kCoreRows[] = {
    {1000, DISPATCH_EVENT_3, 0, nullptr, nullptr, nullptr},
    {CMD_LOGIN_RESP, DISPATCH_CUSTOM, 0, nullptr, nullptr, &HandleLoginResp},
    DISPATCH_TABLE(CMD_PING, DISPATCH_DELIVER, SCPingResp),
    // The server's acknowledgement of a message preview: nothing for the user interface.
    {1709, DISPATCH_SILENT, 0, nullptr, nullptr, nullptr},
};

const DispatchFamily kFamilies[] = {
    {kCoreRows, sizeof kCoreRows / sizeof kCoreRows[0]},
    g_friendDispatch,
    g_customerDispatch,
    // Group, chat and transfer messages.
    g_groupDispatch,
    g_chatDispatch,
    g_memberDispatch,
    g_webDispatch,
};

// Every row, sorted by command, built on first use.
const std::vector<const DispatchRow*>& Rows()
{
    // A function-local static is initialised once, even when first calls race, so the merge and
    // sort run on the first lookup only.
    static const std::vector<const DispatchRow*> rows = [] {
        std::vector<const DispatchRow*> all;
        for (const DispatchFamily& family : kFamilies)
            for (size_t i = 0; i < family.count; ++i)
                all.push_back(&family.rows[i]);
        // std::sort is not stable: if two families ever list one command, the table order does not
        // decide which row a lookup finds.
        std::sort(all.begin(), all.end(), [](const DispatchRow* a, const DispatchRow* b) {
            return a->command < b->command;
        });
        return all;
    }();
    return rows;
}

} // namespace

const DispatchRow* FindDispatchRow(int command)
{
    const std::vector<const DispatchRow*>& rows = Rows();
    auto it = std::lower_bound(rows.begin(), rows.end(), command,
                               [](const DispatchRow* row, int c) { return row->command < c; });
    // lower_bound stops at the first row not below the command. For example, looking up 1404 among
    // 1402 and 1406 lands on 1406, which fails the equality test and gives NULL.
    return it != rows.end() && (*it)->command == command ? *it : nullptr;
}

size_t LargestDispatchRecord()
{
    size_t largest = 0;
    // Rows given size 0, such as the event and silent rows, never raise the maximum.
    for (const DispatchRow* row : Rows())
        largest = std::max(largest, static_cast<size_t>(row->size));
    return largest;
}
