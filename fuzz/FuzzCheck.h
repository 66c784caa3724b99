#pragma once

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

// A property a harness checks on every input. A failed check prints what was
// expected and aborts, which libFuzzer and the replay driver both report as a
// failure with the input that caused it.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", __FILE__, __LINE__,         \
                         #condition, QByteArray(what).constData());                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Hands out the bytes of a fuzz input from the front; past its end every
// request gets zeros or nothing, so a harness never reads beyond the input.
class FuzzInput
{
public:
    FuzzInput(const unsigned char *data, std::size_t size)
        : m_data(reinterpret_cast<const char *>(data), qsizetype(size))
    {}

    bool atEnd() const { return m_pos >= m_data.size(); }
    unsigned char byte() { return atEnd() ? 0 : static_cast<unsigned char>(m_data[m_pos++]); }
    // Up to count bytes.
    QByteArray bytes(qsizetype count)
    {
        const QByteArray taken = m_data.mid(m_pos, count);
        m_pos += taken.size();
        return taken;
    }
    QByteArray rest() { return bytes(m_data.size()); }

private:
    QByteArray m_data;
    qsizetype m_pos = 0;
};

// Whether data begins with the bytes of a byte-order mark. Text whose first
// characters are those bytes cannot be told from a mark once written in
// Windows-1252; such a file is its own kind, and the harnesses leave it aside.
inline bool StartsWithMark(const QByteArray &data)
{
    return data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE") ||
           data.startsWith("\xFE\xFF");
}
