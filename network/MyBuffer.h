#pragma once

// A growable byte buffer for a connection's send queue and received bytes. It has no lock of
// its own: its owner guards it.
class MyBuffer {
public:
    enum {
        INITIAL_CAPACITY = 8092,
        MIDDLE_CAPACITY = 16184,
        MAX_CAPACITY = 32368,
    };

    // limit above MAX_CAPACITY lets a buffer take one more step, straight to limit (the main
    // connection's receive buffer must hold its largest message plus one read).
    explicit MyBuffer(int limit = MAX_CAPACITY);
    ~MyBuffer();
    MyBuffer(const MyBuffer&) = delete;
    MyBuffer& operator=(const MyBuffer&) = delete;

    // count when appended; -1 for missing bytes, a count that is not positive or a buffer that
    // cannot grow far enough; -2 when the larger area cannot be allocated. Nothing is appended
    // on failure.
    int append(const char* bytes, int count);
    // Zero-fills the allocated area and empties the buffer.
    void clear();
    // Drops count bytes from the front. The rest moves to the start of the area only at the
    // next append, so framing many messages out of one read moves the leftover bytes once.
    void consume(int count);

    char* data() { return m_data + m_start; }
    const char* data() const { return m_data + m_start; }
    int capacity() const { return m_capacity; }
    int length() const { return m_length; }

private:
    char* m_data;
    int m_capacity;
    int m_length;
    int m_limit;
    int m_start = 0; // offset of the first byte held
};
