#pragma once

#include "CSBase.h"
#include "SCBase.h"

// A request whose body is the table walk over its record: most client messages.
template <int Command, class Record, const MsgField* Fields> class CSTableReq : public CSBase {
public:
    static constexpr int COMMAND = Command;
    bool pack(const Record* record) { return record && packTable(Command, Fields, record); }
};

// A reply decoded by the table walk into a record that lives elsewhere (some records are far
// too large for a thread's stack).
template <class Record, const MsgField* Fields> class SCTableResp : public SCBase {
public:
    using RECORD = Record;
    explicit SCTableResp(Record* record) : m_record(record) {}
    bool unpack(const char* packet, int length) override
    {
        return unpackTable(Fields, m_record, packet, length);
    }
    static constexpr const MsgField* fields() { return Fields; }

    Record* m_record;
};
