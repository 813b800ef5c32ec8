// The decoder fuzzer: every framing and decoder of received bytes (FuzzTargets.cpp) driven with
// malformed messages, grown from the messages of the reply test tables by mutations that aim at
// what a decoder trusts: lengths, counts, item types, cuts at every byte, missing end items.
// Every input ends right before a page that cannot be read, so a read past it faults like a
// crash does; a fault prints the target and the input, saves the input to a file and ends the
// run with exit code 3.
//
//   nordal_fuzz [--inputs N] [--seconds S] [--seed X] [--replay FILE]
//
// runs until N inputs (0: no bound) or S seconds (0: no bound) are done, whichever comes first;
// --replay runs one saved input through every target.
#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BaseInfo.h"
#include "Dispatch.h"
#include "FileServerSide.h"
#include "FuzzTargets.h"
#include "Log.h"
#include "ReplyCases.h"

namespace {

using namespace kvtest;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxInput = PACKET_SIZE + 4096;
// Inputs kept for mutation at most: the seeds and those that reached new edges.
constexpr size_t kMaxCorpus = 100000;
const char kFaultFile[] = "nordal_fuzz_fault.bin";

// What is running, for the fault report.
const std::string* g_input = nullptr;
const char* g_target = "";
unsigned long long g_inputIndex = 0;

void SaveInput()
{
    if (!g_input)
        return;
    if (FILE* f = fopen(kFaultFile, "wb")) {
        fwrite(g_input->data(), 1, g_input->size(), f);
        fclose(f);
    }
}

void ReportFault(const char* what)
{
    fprintf(stderr, "FAULT in \"%s\" at input %llu: %s\n", g_target, g_inputIndex, what);
    if (g_input) {
        std::string shown = g_input->substr(0, 512);
        fprintf(stderr, "input (%zu bytes, saved to %s): %s%s\n", g_input->size(), kFaultFile,
                Hex(shown).c_str(), shown.size() < g_input->size() ? " ..." : "");
    }
    SaveInput();
    fflush(stderr);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info)
{
    char text[128];
    snprintf(text, sizeof text, "exception 0x%08lX at %p",
             static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
             info->ExceptionRecord->ExceptionAddress);
    ReportFault(text);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// xorshift64*: fast, and a run repeats with its seed.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ull;
    }
    size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }
    bool chance(int percent) { return below(100) < static_cast<size_t>(percent); }

private:
    uint64_t m_state;
};

void PutWord(std::string* s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4 && at + static_cast<size_t>(i) < s->size(); ++i)
        (*s)[at + static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
}

void PutHalf(std::string* s, size_t at, uint16_t v)
{
    if (at + 1 < s->size()) {
        (*s)[at] = static_cast<char>(v >> 8);
        (*s)[at + 1] = static_cast<char>(v);
    }
}

// The header's body length made to match the bytes that follow it.
void FixLength(std::string* m)
{
    if (m->size() >= static_cast<size_t>(HEAD_SIZE))
        PutWord(m, 4, static_cast<uint32_t>(m->size() - HEAD_SIZE));
}

// One item of a body: where it starts, its size, and where its count or value lies.
struct Item {
    size_t at;
    size_t size;
    int type;
};

// The items of a message's body as far as they can be walked.
std::vector<Item> Items(const std::string& m)
{
    std::vector<Item> items;
    size_t p = HEAD_SIZE;
    while (p < m.size()) {
        int type = static_cast<unsigned char>(m[p]);
        size_t size;
        switch (type) {
        case ITEM_SHORT:
            size = 3;
            break;
        case ITEM_INT:
        case ITEM_FLOAT:
            size = 5;
            break;
        case ITEM_INT64:
            size = 9;
            break;
        case ITEM_STRING:
        case ITEM_BINARY:
            if (p + 5 > m.size())
                return items;
            {
                // A count of zero or less is an item of its head alone, as the readers take it.
                uint32_t count = GetBigEndian32(m.data() + p + 1);
                size = 5 + (count <= 0x7FFFFFFF ? count : 0);
            }
            break;
        case ITEM_END:
            size = 1;
            break;
        default:
            return items;
        }
        if (size > m.size() - p)
            return items;
        items.push_back({p, size, type});
        p += size;
    }
    return items;
}

const uint32_t kWords[] = {
    0,        1,          2,          3,          4,          5,         7,      8,
    12,       16,         20,         21,         32,         33,        64,     100,
    127,      128,        200,        255,        256,        257,       1000,   1024,
    4096,     8192,       32767,      32768,      65535,      65536,     102380, 102400,
    1u << 24, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFF0000};
const uint16_t kHalves[] = {0,   1,   2,   3,   5,   8,    10,     20,     50,     99,    100,
                            101, 200, 201, 255, 256, 1000, 0x7FFF, 0x8000, 0xFFFF, 0xFFFE};
const unsigned char kBytes[] = {0, 1,    2,    3,    4,    5,    6,    7,   8,
                                9, 0x23, 0x7E, 0x7F, 0x80, 0xC0, 0xE0, 0xFF};

template <class T, size_t N> T Pick(Random& r, const T (&values)[N])
{
    return values[r.below(N)];
}

class Mutator {
public:
    Mutator(const std::vector<std::string>& seeds, const std::vector<int>& commands, uint64_t seed)
        : m_seeds(seeds), m_commands(commands), m_random(seed)
    {
    }

    std::string next()
    {
        std::string m = m_seeds[m_random.below(m_seeds.size())];
        int rounds = 1 + static_cast<int>(m_random.below(5));
        for (int i = 0; i < rounds; ++i)
            mutate(&m);
        if (m.size() > kMaxInput)
            m.resize(kMaxInput);
        if (m_random.chance(80))
            FixLength(&m);
        return m;
    }

private:
    void mutate(std::string* m)
    {
        Random& r = m_random;
        std::vector<Item> items = Items(*m);
        if (!items.empty() && r.chance(60)) {
            mutateItem(m, items, items[r.below(items.size())]);
            return;
        }
        size_t n = m->size();
        switch (r.below(11)) {
        case 0: // one bit
            if (n)
                (*m)[r.below(n)] ^= static_cast<char>(1 << r.below(8));
            break;
        case 1: // one byte, often an item type
            if (n)
                (*m)[r.below(n)] = static_cast<char>(r.chance(50) ? Pick(r, kBytes) : r.below(256));
            break;
        case 2: // a word that may be a count
            if (n >= 4)
                PutWord(m, r.below(n - 3), Pick(r, kWords));
            break;
        case 3:
            if (n >= 2)
                PutHalf(m, r.below(n - 1), Pick(r, kHalves));
            break;
        case 4: // cut short anywhere
            m->resize(r.below(n + 1));
            break;
        case 5: { // a run of bytes gone
            size_t at = r.below(n + 1);
            m->erase(at, r.below(n - at + 1) % 64);
            break;
        }
        case 6: { // a run of bytes doubled
            size_t at = r.below(n + 1);
            size_t len = r.below(n - at + 1) % 256;
            m->insert(at, m->substr(at, len));
            break;
        }
        case 7: { // random bytes inserted
            size_t at = r.below(n + 1);
            std::string bytes(1 + r.below(16), '\0');
            for (char& c : bytes)
                c = static_cast<char>(r.below(256));
            m->insert(at, bytes);
            break;
        }
        case 8: { // the tail of another message
            const std::string& other = m_seeds[r.below(m_seeds.size())];
            m->resize(r.below(n + 1));
            *m += other.substr(
                std::min(other.size(), static_cast<size_t>(HEAD_SIZE) + r.below(other.size() + 1)));
            break;
        }
        case 9: // a second whole message behind this one (for the framing)
            *m += m_seeds[r.below(m_seeds.size())];
            break;
        default: // the body handed to another row's decoder, or a header word changed
            if (n >= static_cast<size_t>(HEAD_SIZE)) {
                if (r.chance(70))
                    PutWord(m, 8, static_cast<uint32_t>(m_commands[r.below(m_commands.size())]));
                else
                    PutWord(m, 4 * r.below(5), Pick(r, kWords));
            }
            break;
        }
    }

    void mutateItem(std::string* m, const std::vector<Item>& items, const Item& item)
    {
        Random& r = m_random;
        switch (r.below(8)) {
        case 0: // another type
            (*m)[item.at] = static_cast<char>(r.chance(80) ? r.below(9) : size_t(ITEM_END));
            break;
        case 1: // another count or value
            if (item.type == ITEM_SHORT)
                PutHalf(m, item.at + 1, Pick(r, kHalves));
            else if (item.size >= 5)
                PutWord(m, item.at + 1, Pick(r, kWords));
            break;
        case 2: // a count one off, or the string's length moved by a little
            if (item.type == ITEM_STRING || item.type == ITEM_BINARY || item.type == ITEM_INT) {
                uint32_t v = GetBigEndian32(m->data() + item.at + 1);
                PutWord(m, item.at + 1, v + static_cast<uint32_t>(r.below(7)) - 3);
            } else if (item.type == ITEM_SHORT) {
                uint16_t v =
                    static_cast<uint16_t>((static_cast<unsigned char>((*m)[item.at + 1]) << 8) |
                                          static_cast<unsigned char>((*m)[item.at + 2]));
                PutHalf(m, item.at + 1, static_cast<uint16_t>(v + r.below(7) - 3));
            }
            break;
        case 3: // the item gone (an end item gone is a missing end item)
            m->erase(item.at, item.size);
            break;
        case 4: // the item twice, or many times (lists longer than their count)
            for (size_t i = 0, times = r.chance(20) ? 1 + r.below(300) : 1; i < times; ++i)
                m->insert(item.at, m->substr(item.at, item.size));
            break;
        case 5: // an end item before it
            m->insert(item.at, 1, static_cast<char>(ITEM_END));
            break;
        case 6: { // every end item gone
            std::string out = m->substr(0, HEAD_SIZE);
            size_t from = HEAD_SIZE;
            for (const Item& i : items) {
                out += m->substr(from, i.at - from);
                if (i.type != ITEM_END)
                    out += m->substr(i.at, i.size);
                from = i.at + i.size;
            }
            *m = out + m->substr(std::min(from, m->size()));
            break;
        }
        default: { // a string filled with text that may not be UTF-8, or hold the empty marker
            if (item.type != ITEM_STRING || item.size <= 5)
                break;
            for (size_t i = item.at + 5; i < item.at + item.size; ++i)
                (*m)[i] = static_cast<char>(r.chance(30) ? Pick(r, kBytes) : r.below(256));
            if (item.size >= 9 && r.chance(30))
                memcpy(&(*m)[item.at + 5], "#@$#", 4);
            break;
        }
        }
    }

    const std::vector<std::string>& m_seeds;
    const std::vector<int>& m_commands;
    Random m_random;
};

// Branches reached. The fuzzer's build of Nordal calls __sanitizer_cov_trace_pc at every
// branch (-fsanitize-coverage=trace-pc); two branches in a row count as one edge, and an input
// that reaches an edge no input reached before joins the inputs that are mutated.
constexpr size_t kEdges = 1 << 16;
alignas(8) unsigned char g_edges[kEdges];
alignas(8) unsigned char g_seenEdges[kEdges];
uintptr_t g_lastBranch = 0;
size_t g_edgeCount = 0;

// Takes the current input's edges into the seen ones; true when one of them is new.
bool NewEdges()
{
    bool fresh = false;
    for (size_t i = 0; i < kEdges; i += 8) {
        uint64_t now, seen;
        memcpy(&now, g_edges + i, 8);
        memcpy(&seen, g_seenEdges + i, 8);
        if (!(now & ~seen))
            continue;
        for (size_t j = i; j < i + 8; ++j)
            if (g_edges[j] && !g_seenEdges[j]) {
                g_seenEdges[j] = 1;
                ++g_edgeCount;
            }
        fresh = true;
    }
    return fresh;
}

// Counts of one run.
struct Totals {
    unsigned long long inputs = 0;
    unsigned long long bytes = 0;
};

class Runner {
public:
    Runner(unsigned long long limit, double seconds)
        : m_limit(limit), m_seconds(seconds), m_start(Clock::now())
    {
    }

    // Runs one input through every target; false once the run's bound is reached. *fresh tells
    // whether the input reached a new edge.
    bool run(const std::string& input, bool* fresh = nullptr)
    {
        if (m_limit && m_totals.inputs >= m_limit)
            return false;
        if ((m_totals.inputs & 1023) == 0) {
            ResetFuzzTargets();
            if (m_seconds > 0 && elapsed() >= m_seconds)
                return false;
        }
        g_input = &input;
        g_inputIndex = m_totals.inputs;
        memset(g_edges, 0, sizeof g_edges);
        g_lastBranch = 0;
        for (int t = 0; t < g_fuzzTargetCount; ++t) {
            g_target = g_fuzzTargets[t].name;
            char* data = m_area.tail(input.size());
            memcpy(data, input.data(), input.size());
            try {
                g_fuzzTargets[t].run(data, static_cast<int>(input.size()));
            } catch (const std::exception& e) {
                FuzzFault((std::string("exception thrown: ") + e.what()).c_str());
            }
        }
        g_input = nullptr;
        bool reached = NewEdges();
        if (fresh)
            *fresh = reached;
        ++m_totals.inputs;
        m_totals.bytes += input.size();
        return true;
    }

    double elapsed() const { return std::chrono::duration<double>(Clock::now() - m_start).count(); }
    const Totals& totals() const { return m_totals; }

private:
    GuardedArea m_area{kMaxInput + 4096};
    unsigned long long m_limit;
    double m_seconds;
    Clock::time_point m_start;
    Totals m_totals;
};

// The messages that the reply tests hand to decoders and connections, gathered by running
// those tests quietly with the seed sink set.
std::set<std::string> g_gathered;

std::vector<std::string> GatherSeeds(const char* program)
{
    g_seedSink = [](const std::string& bytes) {
        if (bytes.size() >= static_cast<size_t>(HEAD_SIZE) && bytes.size() <= kMaxInput)
            g_gathered.insert(bytes);
    };
    int argc = 1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    ::testing::InitGoogleTest(&argc, argv);
    GTEST_FLAG_SET(filter, "*Replies.*:GroupOfflineTest.*:AuthOffMsgTest.*:Framing.*");
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());
    if (RUN_ALL_TESTS() != 0)
        fprintf(stderr, "note: some reply tests failed while their messages were gathered\n");
    g_seedSink = nullptr;
    g_gathered.insert(LoginReply(7));
    // The file server's own messages: its login answer and pieces of the 1025-byte file that
    // the file-server target receives, the last one ending the file.
    g_gathered.insert(FileServerLogin("fuzzfuzzfuzzfuzzfuzz", 1));
    g_gathered.insert(FileServerPiece(1, 0, std::string(512, 'a')));
    g_gathered.insert(FileServerPiece(1, 1024, "z"));
    g_gathered.insert(FileServerLogin("fuzzfuzzfuzzfuzzfuzz", 1) + FileServerPiece(1, 512, "b"));
    // The picture server's answers: stored, a picture, a custom picture (binary items: type 7
    // and a 32-bit count).
    const std::string png = B("07 00 00 00 03") + "png";
    g_gathered.insert(Message(1120, Short(1) + kEnd));
    g_gathered.insert(Message(1117, Int(5) + Str("x.png", false) + png + kEnd));
    g_gathered.insert(Message(1706, Int(1) + png + kEnd, 200));
    return std::vector<std::string>(g_gathered.begin(), g_gathered.end());
}

// Every command that has a row, and the login reply.
std::vector<int> RowCommands()
{
    std::vector<int> commands{CMD_LOGIN_RESP};
    for (int c = 0; c < 65536; ++c)
        if (c != CMD_LOGIN_RESP && FindDispatchRow(c))
            commands.push_back(c);
    return commands;
}

// The systematic inputs: each seed cut after every byte (its length word made to match), without
// its last end item, and its body under every row's command.
void Systematic(Runner& runner, const std::vector<std::string>& seeds,
                const std::vector<int>& commands, std::vector<std::string>* corpus)
{
    auto run = [&](const std::string& m) {
        bool fresh = false;
        if (!runner.run(m, &fresh))
            return false;
        if (fresh)
            corpus->push_back(m);
        return true;
    };
    for (const std::string& seed : seeds) {
        for (size_t cut = HEAD_SIZE; cut < seed.size(); ++cut) {
            std::string m = seed.substr(0, cut);
            FixLength(&m);
            if (!run(m))
                return;
        }
        std::vector<Item> items = Items(seed);
        if (!items.empty() && items.back().type == ITEM_END) {
            std::string m = seed;
            m.erase(items.back().at, 1);
            FixLength(&m);
            if (!run(m))
                return;
        }
        for (int command : commands) {
            std::string m = seed;
            PutWord(&m, 8, static_cast<uint32_t>(command));
            if (!run(m))
                return;
        }
    }
}

int Replay(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "cannot open %s\n", path);
        return 2;
    }
    std::string input;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        input.append(chunk, n);
    fclose(f);
    Runner runner(1, 0);
    runner.run(input.substr(0, kMaxInput));
    printf("replayed %zu bytes through %d targets: no fault\n", input.size(), g_fuzzTargetCount);
    return 0;
}

} // namespace

extern "C" void __sanitizer_cov_trace_pc()
{
    uintptr_t branch = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    g_edges[(branch ^ (g_lastBranch >> 1)) & (kEdges - 1)] = 1;
    g_lastBranch = branch;
}

void FuzzFault(const char* what)
{
    ReportFault(what);
    TerminateProcess(GetCurrentProcess(), 3);
    abort();
}

int main(int argc, char** argv)
{
    unsigned long long inputs = 100000;
    double seconds = 0;
    uint64_t seed = 0;
    const char* replay = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--inputs")
            inputs = strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--seconds")
            seconds = atof(argv[i + 1]);
        else if (option == "--seed")
            seed = strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--replay")
            replay = argv[i + 1];
        else {
            fprintf(stderr, "usage: %s [--inputs N] [--seconds S] [--seed X] [--replay FILE]\n",
                    argv[0]);
            return 2;
        }
    }
    SetUnhandledExceptionFilter(&OnCrash);
    // Held for the whole run, so the connections made per input do not start and end Windows
    // Sockets each time.
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 0), &wsa);
    std::set_terminate([] { FuzzFault("terminate called"); });

    std::vector<std::string> seeds = GatherSeeds(argv[0]);
    // Nordal's log lines about refused messages would be millions: the run keeps none.
    CLoger::GetLog()->SetLevel(100);
    BaseInfo::Instance().SetRelogining(false);
    ResetFuzzTargets();
    if (replay)
        return Replay(replay);
    if (!seed)
        seed = static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    std::vector<int> commands = RowCommands();
    printf("seeds: %zu messages from the reply tests; %zu commands; %d targets; seed %llu\n",
           seeds.size(), commands.size(), g_fuzzTargetCount, static_cast<unsigned long long>(seed));
    fflush(stdout);

    Runner runner(inputs, seconds);
    std::vector<std::string> corpus = seeds;
    Systematic(runner, seeds, commands, &corpus);
    unsigned long long systematic = runner.totals().inputs;
    Mutator mutator(corpus, commands, seed);
    unsigned long long reported = 0;
    for (;;) {
        std::string input = mutator.next();
        bool fresh = false;
        if (!runner.run(input, &fresh))
            break;
        if (fresh && corpus.size() < kMaxCorpus)
            corpus.push_back(input);
        if (runner.totals().inputs - reported >= 1000000) {
            reported = runner.totals().inputs;
            printf("  %llu inputs, %.0f s, %zu edges, %zu inputs kept\n", reported,
                   runner.elapsed(), g_edgeCount, corpus.size());
            fflush(stdout);
        }
    }
    const Totals& t = runner.totals();
    double s = runner.elapsed();
    printf("done: %llu inputs (%llu systematic, %llu mutated), %.1f MB, each through %d "
           "targets, in %.1f s (%.0f inputs/s); %llu decoded whole by their row; %zu edges, "
           "%zu inputs kept; no fault\n",
           t.inputs, systematic, t.inputs - systematic, double(t.bytes) / 1e6, g_fuzzTargetCount, s,
           s > 0 ? double(t.inputs) / s : 0.0, g_fuzzDecoded, g_edgeCount, corpus.size());
    return 0;
}
