/*
 * Text helpers for the store: fixed-width names, zero-padded numbers, and two number parsers.
 * ClampText and its wrappers take a lenient path that rounds and clamps. ParseWholeNumber is
 * strict, and the store load uses it for key values.
 */
#include "StoreHelpers.h"

#include "StoreConstants.h"

#include <limits>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading number of text, rounded half to even. The magnitude saturates
// far beyond the 32-bit range, so that the caller's clamp sees it as too large.
qint64 RoundedLeadingNumber(QByteArrayView text)
{
    // 2^40 lies far above any 32-bit limit yet leaves room in 64 bits for whole * 10 + 9, so a
    // long run of digits cannot overflow.
    constexpr qint64 Saturated = qint64(1) << 40;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    qint64 whole = 0;
    qsizetype digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        whole = qMin(whole * 10 + (text[i] - '0'), Saturated);

    // Rounding needs only the first fraction digit and whether any later one is not 0.
    int firstFraction = 0;
    bool restNonZero = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (i < text.size() && IsDigit(text[i])) {
            firstFraction = text[i++] - '0';
            ++digits;
        }
        for (; i < text.size() && IsDigit(text[i]); ++i)
            restNonZero = restNonZero || text[i] != '0';
    }
    // Text with no digit at all, such as "", "-", "." or "abc", gives 0. ".7" has one digit and
    // rounds to 1.
    if (digits == 0)
        return 0;

    // Rounding is half to even on the magnitude. "2.5" gives 2, "3.5" gives 4 and "2.51" gives 3.
    // "-3.5" gives -4, since the sign is applied afterwards.
    const bool roundUp =
        firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
    if (roundUp && whole < Saturated)
        ++whole;
    return negative ? -whole : whole;
}

} // namespace

QByteArray FitName(QByteArrayView text, bool trim)
{
    if (trim) {
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == ' ')
            --end;
        return text.first(end).toByteArray();
    }
    // The text is cut first and then padded, so the result is always exactly NameWidth bytes.
    QByteArray name = text.first(qMin(text.size(), qsizetype(NameWidth))).toByteArray();
    name.append(NameWidth - name.size(), ' ');
    return name;
}

qint32 ClampText(QByteArrayView text, qint32 low, qint32 high)
{
    // The value is compared in 64 bits before narrowing, so "99999999999" clamps to high rather
    // than wrapping.
    const qint64 value = RoundedLeadingNumber(text);
    if (value < low)
        return low;
    if (value > high)
        return high;
    return qint32(value);
}

qint32 LeadingNumber(QByteArrayView text)
{
    return ClampText(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

qint32 CurrentProgramNumber(QByteArrayView programBoxText)
{
    return ClampText(programBoxText, 1, ProgramCount);
}

QByteArray TypeText(qint32 typeCode)
{
    return typeCode == 0 ? QByteArrayLiteral("LM") : QByteArrayLiteral("EM");
}

QByteArray PadNumber(qint64 value, int width)
{
    // The sign is kept out of the padding, so PadNumber(-5, 2) is "-05".
    QByteArray digits = QByteArray::number(value < 0 ? -value : value);
    if (digits.size() < width)
        digits.prepend(width - digits.size(), '0');
    if (value < 0)
        digits.prepend('-');
    return digits;
}

bool ParseWholeNumber(QByteArrayView text, qint32 &value)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // An empty text or a lone sign is rejected here.
    if (i == text.size())
        return false;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (!IsDigit(text[j]))
            return false;
    }
    bool ok = false;
    // Spaces and fractions were already rejected by the digit check. toInt's ok flag rejects
    // values beyond 32 bits, and value changes only on success.
    const qint32 parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

QList<int> NumbersUpTo(int count)
{
    QList<int> numbers;
    numbers.reserve(count);
    for (int n = 1; n <= count; ++n)
        numbers.append(n);
    return numbers;
}
