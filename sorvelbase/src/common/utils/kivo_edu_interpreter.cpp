// Scanner and parser of the feature-condition language, by hand.
//
// Grammar: a condition is a sequence of clauses and answers the value of the
// last one; a clause is terms joined by "and"/"or" (one precedence, from the
// left); a term is a value, "!" term, or "(" clause ")". The parser keeps an
// explicit stack instead of recursing, so deep input cannot exhaust the
// thread's stack; the first entries live in the call's frame.
#include "common/utils/kivo_edu_interpreter.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kFieldTextLimit = KIVO_EVAL_FIELD_SIZE - 1;
constexpr size_t kInlineEntries = 200;
constexpr size_t kMaxEntries = 10000;

struct Field {
    const char* key;
    size_t keyLength;
    size_t offset;
};

#define KIVO_EVAL_FIELD(name) {#name, sizeof(#name) - 1, offsetof(eval_arguments, name)}
const Field kFields[] = {
    KIVO_EVAL_FIELD(role),           KIVO_EVAL_FIELD(authorized),
    KIVO_EVAL_FIELD(auth_type),      KIVO_EVAL_FIELD(follow_sharing),
    KIVO_EVAL_FIELD(is_sharing),     KIVO_EVAL_FIELD(current_scene),
    KIVO_EVAL_FIELD(multi_screen_mode), KIVO_EVAL_FIELD(sharing_module_count),
    KIVO_EVAL_FIELD(join_status),    KIVO_EVAL_FIELD(is_handup),
    KIVO_EVAL_FIELD(is_handup_lock), KIVO_EVAL_FIELD(live_state),
    KIVO_EVAL_FIELD(room_type),      KIVO_EVAL_FIELD(is_enterprise),
};
#undef KIVO_EVAL_FIELD

enum class Token { kValue, kAnd, kOr, kNot, kOpen, kClose, kEnd, kError };

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsWith(const char* text, const char* word, size_t length) {
    return std::strncmp(text, word, length) == 0;
}

// Reads one token at a time; a comparison is decided while it is read.
class Scanner {
  public:
    Scanner(const char* text, const eval_arguments& record) : m_at(text), m_record(record) {}

    Token next(int* value) {
        while (*m_at == ' ' || *m_at == '\t')
            ++m_at;
        switch (*m_at) {
            case '\0':
                return Token::kEnd;
            case '!':
                ++m_at;
                return Token::kNot;
            case '(':
                ++m_at;
                return Token::kOpen;
            case ')':
                ++m_at;
                return Token::kClose;
            case 't':
                if (startsWith(m_at, "true", 4)) {
                    m_at += 4;
                    *value = 1;
                    return Token::kValue;
                }
                break;
            case 'f':
                if (startsWith(m_at, "false", 5)) {
                    m_at += 5;
                    *value = 0;
                    return Token::kValue;
                }
                break;
            case 'a':
                if (startsWith(m_at, "and", 3)) {
                    m_at += 3;
                    return Token::kAnd;
                }
                break;
            case 'o':
                if (startsWith(m_at, "or", 2)) {
                    m_at += 2;
                    return Token::kOr;
                }
                break;
            default:
                break;
        }
        for (const Field& field : kFields) {
            if (field.key[0] == *m_at && startsWith(m_at, field.key, field.keyLength) &&
                m_at[field.keyLength] == ':') {
                m_at += field.keyLength + 1;
                return compare(field, value);
            }
        }
        return Token::kError;
    }

  private:
    Token compare(const Field& field, int* value) {
        // A key at the very end ends the condition there.
        if (*m_at == '\0')
            return Token::kEnd;
        const char* word = m_at;
        while (isLetter(*m_at))
            ++m_at;
        const size_t length = static_cast<size_t>(m_at - word);
        if (length == 0)
            return Token::kError;
        const char* text = reinterpret_cast<const char*>(&m_record) + field.offset;
        *value = strnlen(text, kFieldTextLimit) == length && std::memcmp(text, word, length) == 0;
        return Token::kValue;
    }

    const char* m_at;
    const eval_arguments& m_record;
};

// One open clause: at the top level or inside a pair of parentheses. Plain
// data, so the inline stack costs nothing until a frame is pushed.
struct Frame {
    enum State { kStart, kOperand, kAfterValue };
    State state;
    Token pending;  // kAnd or kOr once an operator was read
    int value;
    size_t nots;

    static Frame fresh() { return Frame{kStart, Token::kEnd, 0, 0}; }
};

class FrameStack {
  public:
    bool push() {
        if (m_entries >= kMaxEntries)
            return false;
        ++m_entries;
        if (m_inline < kInlineEntries) {
            m_frames[m_inline++] = Frame::fresh();
        } else {
            if (m_spill.capacity() == m_spill.size())
                m_spill.reserve(m_spill.empty() ? kInlineEntries : m_spill.size() * 2);
            m_spill.push_back(Frame::fresh());
        }
        return true;
    }
    void pop() {
        m_entries -= 1 + top().nots;
        if (!m_spill.empty())
            m_spill.pop_back();
        else
            --m_inline;
    }
    // A "!" takes a stack entry as it would in a table-driven parser.
    bool addNot() {
        if (m_entries >= kMaxEntries)
            return false;
        ++m_entries;
        ++top().nots;
        return true;
    }
    void dropNots(Frame& frame) {
        m_entries -= frame.nots;
        frame.nots = 0;
    }
    Frame& top() { return m_spill.empty() ? m_frames[m_inline - 1] : m_spill.back(); }
    size_t depth() const { return m_inline + m_spill.size(); }

  private:
    Frame m_frames[kInlineEntries];
    size_t m_inline = 0;
    std::vector<Frame> m_spill;
    size_t m_entries = 0;
};

// Puts a value into the frame that expects an operand.
void takeValue(FrameStack& stack, int value) {
    Frame& frame = stack.top();
    if (frame.nots % 2 == 1)
        value = !value;
    stack.dropNots(frame);
    if (frame.pending == Token::kAnd)
        value = frame.value && value;
    else if (frame.pending == Token::kOr)
        value = frame.value || value;
    frame.value = value;
    frame.pending = Token::kEnd;
    frame.state = Frame::kAfterValue;
}

int evaluate(const char* condition, const eval_arguments& record) {
    Scanner scanner(condition, record);
    FrameStack stack;
    stack.push();
    int result = 0;
    int value = 0;
    Token token = scanner.next(&value);
    for (;;) {
        Frame& frame = stack.top();
        const bool topLevel = stack.depth() == 1;
        if (frame.state != Frame::kAfterValue) {
            switch (token) {
                case Token::kValue:
                    takeValue(stack, value);
                    break;
                case Token::kNot:
                    frame.state = Frame::kOperand;
                    if (!stack.addNot())
                        return 0;
                    break;
                case Token::kOpen:
                    frame.state = Frame::kOperand;
                    if (!stack.push())
                        return 0;
                    break;
                case Token::kEnd:
                    return topLevel && frame.state == Frame::kStart ? result : 0;
                default:
                    return 0;
            }
        } else {
            switch (token) {
                case Token::kAnd:
                case Token::kOr:
                    frame.pending = token;
                    frame.state = Frame::kOperand;
                    break;
                case Token::kClose: {
                    if (topLevel)
                        return 0;
                    const int inner = frame.value;
                    stack.pop();
                    takeValue(stack, inner);
                    break;
                }
                case Token::kEnd:
                    return topLevel ? frame.value : 0;
                case Token::kValue:
                case Token::kNot:
                case Token::kOpen:
                    if (!topLevel)
                        return 0;
                    // The clause is complete: it is the result so far, and
                    // the token starts the next one.
                    result = frame.value;
                    frame = Frame::fresh();
                    continue;
                default:
                    return 0;
            }
        }
        token = scanner.next(&value);
    }
}

}  // namespace

// The caller's record is only read, each field as at most 127 bytes up to
// its NUL, so no working copy is needed.
extern "C" int kivo_edu_interpreter_eval(const char* condition, const eval_arguments* arguments) {
    if (condition == nullptr || arguments == nullptr)
        return 0;
    return evaluate(condition, *arguments);
}
