/*
 * Frames a command as "!1" + command + CR, rebuilds the reply character by character, and resends
 * on timer ticks until a reply with the expected prefix ends in CR or the resends run out. start()
 * must come first; received(), tick() and abandon() then share the waiting flag, so whichever ends
 * the transaction first turns the others into no-ops.
 */
#include "CommandTransaction.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

} // namespace

QByteArray CommandTransaction::replyPrefixOf(QByteArrayView command)
{
    // For "F1" this is "?1F1"; for "25,2000" it is "?125".
    return QByteArrayLiteral("?1").append(command.first(qMin(command.size(), qsizetype(2))));
}

QByteArray CommandTransaction::timeoutResult(QByteArrayView command)
{
    return replyPrefixOf(command).append("00000000");
}

QByteArray CommandTransaction::start(QByteArrayView command)
{
    m_waiting = true;
    m_resendCount = 0;
    m_replyText.clear();
    m_sendLine = QByteArrayLiteral("!1").append(command).append(CR);
    m_replyPrefix = replyPrefixOf(command);
    return m_sendLine;
}

bool CommandTransaction::received(QByteArrayView bytes)
{
    bool completed = false;
    for (const char c : bytes) {
        // left(4) compares a reply shorter than four characters as a whole, so a
        // short prefix only matches a reply that is exactly that prefix.
        if (c == CR && m_replyText.left(4) == m_replyPrefix) {
            if (m_waiting) {
                m_waiting = false;
                completed = true;
            }
        } else if (c == '?') {
            // Every reply begins with "?", so this throws away whatever came before, such as stray
            // bytes or a reply cut short.
            m_replyText = "?";
        } else if (c != LF) {
            m_replyText.append(c);
        }
    }
    return completed;
}

QByteArray CommandTransaction::tick()
{
    if (!m_waiting)
        return {};
    ++m_resendCount;
    // With MaxResends 5, ticks 1 to 5 resend and tick 6 gives up: six sends in all.
    if (m_resendCount <= MaxResends) {
        m_replyText.clear();
        return m_sendLine;
    }
    abandon();
    return {};
}

void CommandTransaction::abandon()
{
    if (!m_waiting)
        return;
    m_replyText = m_replyPrefix + "00000000";
    m_waiting = false;
}
