#include "RunsReader.h"

#include "TossRule.h"

#include <algorithm>
#include <charconv>

namespace morvane {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
// Rows read between two calls of the progress: about 15 kB.
constexpr int rowsPerProgress = 1024;
// The most of a field a fault repeats: a whole field may be megabytes.
constexpr std::size_t shownBytes = 40;

int lineAt(std::string_view text, std::size_t at)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

bool isControl(unsigned char c)
{
    return (c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one: overlong forms, surrogates
// and code points past U+10FFFF are refused as the standard says.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

// A field as a fault repeats it: cut at a character's start, marked as cut.
std::string shown(std::string_view field)
{
    if (field.size() <= shownBytes)
        return std::string(field);
    std::size_t cut = shownBytes;
    while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(field.substr(0, cut)) + "\xE2\x80\xA6";
}

// RFC 4180's records, one at a time, from text already known to be clean UTF-8. A line end is
// CRLF or LF; empty lines are passed over.
class Records {
public:
    enum class Next { Row, End, BrokenQuote };

    explicit Records(std::string_view text)
        : text_(text)
    {
    }

    Next next(std::vector<std::string>& fields)
    {
        while (atLineEnd()) {
            skipLineEnd();
        }
        start_ = line_;
        if (pos_ >= text_.size())
            return Next::End;
        fields.clear();
        for (;;) {
            std::string& field = fields.emplace_back();
            if (pos_ < text_.size() && text_[pos_] == '"') {
                if (!quoted(field))
                    return Next::BrokenQuote;
            } else {
                while (
                    pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '"' && !atLineEnd())
                    field += text_[pos_++];
                if (pos_ < text_.size() && text_[pos_] == '"')
                    return Next::BrokenQuote;
            }
            if (pos_ >= text_.size())
                return Next::Row;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (!atLineEnd())
                return Next::BrokenQuote; // text after a closing quote
            skipLineEnd();
            return Next::Row;
        }
    }

    // Where the record last returned began.
    int line() const { return start_; }
    std::size_t done() const { return pos_; }

private:
    bool atLineEnd() const
    {
        return pos_ < text_.size()
            && (text_[pos_] == '\n'
                || (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n'));
    }

    void skipLineEnd()
    {
        pos_ += text_[pos_] == '\r' ? 2 : 1;
        ++line_;
    }

    bool quoted(std::string& field)
    {
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size())
                return false;
            const char c = text_[pos_++];
            if (c == '"') {
                if (pos_ >= text_.size() || text_[pos_] != '"')
                    return true;
                ++pos_;
            } else if (c == '\n') {
                ++line_;
            }
            field += c;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int start_ = 1;
};

bool number(const std::string& field, long long& value)
{
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    return !field.empty() && error == std::errc() && stop == end;
}

// The language whose header this is, and whether it has the kind column; -1 for none.
int headerLanguage(
    const std::vector<std::string>& fields, const std::vector<RunsTableWords>& languages)
{
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const RunsTableWords& words = languages[i];
        const bool plain = fields.size() == 4;
        const bool withKind = fields.size() == 5 && !words.kind.empty() && fields[4] == words.kind;
        if ((plain || withKind) && fields[0] == words.run && fields[1] == words.toss
            && fields[2] == words.face && fields[3] == words.balance)
            return static_cast<int>(i);
    }
    return -1;
}

class Reader {
public:
    Reader(std::string_view text, std::size_t room, const RunsReadProgress& progress)
        : records_(text)
        , room_(room)
        , progress_(progress)
    {
    }

    RunsReadResult read(const std::vector<RunsTableWords>& languages)
    {
        switch (records_.next(fields_)) {
        case Records::Next::End:
            result_.fault = RunsFault::Empty;
            return std::move(result_);
        case Records::Next::BrokenQuote:
            return fault(RunsFault::BrokenQuote);
        case Records::Next::Row:
            break;
        }
        result_.language = headerLanguage(fields_, languages);
        if (result_.language < 0)
            return fault(RunsFault::UnknownHeader);
        words_ = &languages[static_cast<std::size_t>(result_.language)];
        columns_ = fields_.size();
        int rows = 0;
        for (;;) {
            switch (records_.next(fields_)) {
            case Records::Next::End:
                if (result_.runs.empty())
                    return fault(RunsFault::NoRuns);
                return std::move(result_);
            case Records::Next::BrokenQuote:
                return fault(RunsFault::BrokenQuote);
            case Records::Next::Row:
                break;
            }
            if (!row())
                return std::move(result_);
            if (++rows % rowsPerProgress == 0 && progress_ && !progress_(records_.done()))
                return fault(RunsFault::Cancelled);
        }
    }

private:
    RunsReadResult fault(RunsFault fault, const std::string& found = {}, long long expected = 0)
    {
        result_.fault = fault;
        result_.line = records_.line();
        result_.found = shown(found);
        result_.expected = expected;
        result_.runs.clear();
        result_.runLines.clear();
        return std::move(result_);
    }

    bool failed(RunsFault what, const std::string& found = {}, long long expected = 0)
    {
        result_ = fault(what, found, expected);
        return false;
    }

    bool field(int column, long long& value)
    {
        if (number(fields_[static_cast<std::size_t>(column)], value))
            return true;
        result_.column = column;
        return failed(RunsFault::NotANumber, fields_[static_cast<std::size_t>(column)]);
    }

    bool row()
    {
        if (fields_.size() != columns_)
            return failed(RunsFault::FieldCount, std::to_string(fields_.size()),
                static_cast<long long>(columns_));
        long long runNo = 0, tossNo = 0, balance = 0;
        if (!field(0, runNo) || !field(1, tossNo))
            return false;
        if (runNo == lastRun_ + 1) {
            if (result_.runs.size() >= room_)
                return failed(RunsFault::TooManyRuns, {}, static_cast<long long>(room_));
            result_.runs.emplace_back().faces.reserve(runTossesMax);
            result_.runLines.push_back(records_.line());
            lastRun_ = runNo;
            balance_ = 0;
        } else if (runNo != lastRun_ || lastRun_ == 0) {
            return failed(RunsFault::RunOutOfOrder, fields_[0], lastRun_ + 1);
        }
        Run& run = result_.runs.back();
        if (tossNo > runTossesMax)
            return failed(RunsFault::TooManyTosses, fields_[1], runTossesMax);
        if (tossNo != run.tosses() + 1)
            return failed(RunsFault::TossOutOfOrder, fields_[1], run.tosses() + 1);
        int face = 0;
        if (fields_[2] == faceWord(frontFace))
            face = frontFace;
        else if (fields_[2] == faceWord(backFace))
            face = backFace;
        else
            return failed(RunsFault::UnknownFace, fields_[2]);
        if (!field(3, balance))
            return false;
        balance_ += balanceStep(face);
        if (balance != balance_)
            return failed(RunsFault::WrongBalance, fields_[3], balance_);
        if (columns_ == 5) {
            const std::string& kind = fields_[4];
            if (kind != words_->classRun && kind != words_->quickRun)
                return failed(RunsFault::UnknownKind, kind);
            const bool quick = kind == words_->quickRun;
            if (run.tosses() > 0 && run.quick != quick)
                return failed(RunsFault::KindChanged, kind, runNo);
            run.quick = quick;
        }
        run.faces.push_back(static_cast<std::int8_t>(face));
        return true;
    }

    Records records_;
    std::size_t room_;
    const RunsReadProgress& progress_;
    std::vector<std::string> fields_;
    const RunsTableWords* words_ = nullptr;
    std::size_t columns_ = 0;
    long long lastRun_ = 0;
    long long balance_ = 0;
    RunsReadResult result_;
};

} // namespace

RunsReadResult readRuns(std::string_view bytes, const std::vector<RunsTableWords>& languages,
    std::size_t room, const RunsReadProgress& progress)
{
    RunsReadResult result;
    const auto refuse = [&](RunsFault fault, int line) {
        result.fault = fault;
        result.line = line;
        return result;
    };
    if (bytes.size() > runsFileMaxBytes)
        return refuse(RunsFault::TooLarge, 0);
    if (bytes.starts_with(byteOrderMark))
        bytes.remove_prefix(byteOrderMark.size());
    const auto control = std::find_if(bytes.begin(), bytes.end(),
        [](char c) { return isControl(static_cast<unsigned char>(c)); });
    if (control != bytes.end())
        return refuse(
            RunsFault::NotText, lineAt(bytes, static_cast<std::size_t>(control - bytes.begin())));
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequenceLength(bytes, at);
        if (length == 0)
            return refuse(RunsFault::NotUtf8, lineAt(bytes, at));
        at += length;
    }
    return Reader(bytes, room, progress).read(languages);
}

} // namespace morvane
