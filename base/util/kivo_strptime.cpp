#include "base/util/kivo_strptime.h"

#include <cstring>

namespace {

// The year field counts from this year.
constexpr int kYearBase = 1970;

const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The classification of the default "C" locale, whatever locale is set.
bool is_space(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

int lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

const char* skip_spaces(const char* p) {
    while (is_space(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

// Full name first, then the short one, for each entry in order.
const char* match_name(const char* text,
                       const char* const* full,
                       const char* const* brief,
                       int count,
                       int* index) {
    for (int i = 0; i < count; ++i) {
        const char* names[] = {full[i], brief[i]};
        for (const char* name : names) {
            const size_t len = std::strlen(name);
            if (kivo_strncasecmp(const_cast<char*>(name), const_cast<char*>(text), len) == 0) {
                *index = i;
                return text + len;
            }
        }
    }
    return nullptr;
}

const char* parse(const char* text, const char* format, struct tm* tm) {
    const char* bp = text;
    const char* fmt = format;
    bool split_year = false;
    int two_digit_year = 0;
    int value = 0;
    while (*fmt) {
        unsigned char c = static_cast<unsigned char>(*fmt);
        if (is_space(c)) {
            bp = skip_spaces(bp);
            ++fmt;
            continue;
        }
        if (c != '%') {
            if (static_cast<unsigned char>(*bp) != c)
                return nullptr;
            ++bp;
            ++fmt;
            continue;
        }
        c = static_cast<unsigned char>(*++fmt);
        if (c == 'E' || c == 'O')
            c = static_cast<unsigned char>(*++fmt);
        if (c == 0)
            return nullptr;
        ++fmt;
        switch (c) {
            case '%':
                if (*bp != '%')
                    return nullptr;
                ++bp;
                break;
            case 'a':
            case 'A':
                bp = match_name(bp, kDays, kShortDays, 7, &tm->tm_wday);
                break;
            case 'b':
            case 'B':
            case 'h':
                bp = match_name(bp, kMonths, kShortMonths, 12, &tm->tm_mon);
                break;
            case 'C':
                if (!kivo_conv_num(&bp, &value, 0, 99))
                    return nullptr;
                tm->tm_year = value * 100 + (split_year ? two_digit_year : 0);
                split_year = true;
                break;
            case 'd':
            case 'e':
                if (!kivo_conv_num(&bp, &tm->tm_mday, 1, 31))
                    return nullptr;
                break;
            case 'H':
            case 'k':
                if (!kivo_conv_num(&bp, &tm->tm_hour, 0, 23))
                    return nullptr;
                break;
            case 'I':
            case 'l':
                if (!kivo_conv_num(&bp, &tm->tm_hour, 1, 12))
                    return nullptr;
                if (tm->tm_hour == 12)
                    tm->tm_hour = 0;
                break;
            case 'j':
                if (!kivo_conv_num(&bp, &value, 1, 366))
                    return nullptr;
                tm->tm_yday = value - 1;
                break;
            case 'm':
                if (!kivo_conv_num(&bp, &value, 1, 12))
                    return nullptr;
                tm->tm_mon = value - 1;
                break;
            case 'M':
                if (!kivo_conv_num(&bp, &tm->tm_min, 0, 59))
                    return nullptr;
                break;
            case 'n':
            case 't':
                bp = skip_spaces(bp);
                break;
            case 'S':
                if (!kivo_conv_num(&bp, &tm->tm_sec, 0, 61))
                    return nullptr;
                break;
            case 'U':
            case 'W':
                if (!kivo_conv_num(&bp, &value, 0, 53))
                    return nullptr;
                break;
            case 'w':
                if (!kivo_conv_num(&bp, &tm->tm_wday, 0, 6))
                    return nullptr;
                break;
            case 'Y':
                if (!kivo_conv_num(&bp, &value, 0, 9999))
                    return nullptr;
                tm->tm_year = value - kYearBase;
                break;
            case 'y':
                if (!kivo_conv_num(&bp, &value, 0, 99))
                    return nullptr;
                two_digit_year = value;
                if (split_year) {
                    tm->tm_year = (tm->tm_year / 100) * 100 + value;
                } else {
                    split_year = true;
                    // 69..99 are 1969..1999, 0..68 are 2000..2068.
                    tm->tm_year = value <= 68 ? value + 2000 - kYearBase : value + 1900 - kYearBase;
                }
                break;
            case 'D':
            case 'x':
                bp = parse(bp, "%m/%d/%y", tm);
                break;
            case 'R':
                bp = parse(bp, "%H:%M", tm);
                break;
            case 'T':
            case 'X':
                bp = parse(bp, "%H:%M:%S", tm);
                break;
            case 'c':
                bp = parse(bp, "%x %X", tm);
                break;
            case 'r':
                bp = parse(bp, "%I:%M:%S %p", tm);
                break;
            default:
                return nullptr;
        }
        if (!bp)
            return nullptr;
    }
    return bp;
}

}  // namespace

char* kivo_strptime(const char* text, const char* format, struct tm* tm) {
    if (!text || !format || !tm)
        return nullptr;
    return const_cast<char*>(parse(text, format, tm));
}

int kivo_strncasecmp(char* a, char* b, unsigned long n) {
    if (n == 0 || a == b)
        return 0;
    if (!a || !b)
        return a ? 1 : -1;
    const unsigned char* s1 = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* s2 = reinterpret_cast<const unsigned char*>(b);
    do {
        const int c1 = lower(*s1);
        const int c2 = lower(*s2);
        if (c1 != c2)
            return c1 - c2;
        if (*s1 == 0)
            break;
        ++s1;
        ++s2;
    } while (--n != 0);
    return 0;
}

int kivo_conv_num(const char** cursor, int* out, int min, int max) {
    if (!cursor || !*cursor || !out)
        return 0;
    const char* p = *cursor;
    if (!is_digit(static_cast<unsigned char>(*p)))
        return 0;
    long long result = 0;
    int digits_left = max;
    do {
        result = result * 10 + (*p++ - '0');
        digits_left /= 10;
    } while (result * 10 <= max && digits_left && is_digit(static_cast<unsigned char>(*p)));
    *cursor = p;
    if (result < min || result > max)
        return 0;
    *out = static_cast<int>(result);
    return 1;
}
