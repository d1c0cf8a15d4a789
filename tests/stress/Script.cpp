/*
 * Turns scripts into a single line of text and back, so that a failing run can be printed and
 * played again. Both directions use the same table of button names, and tokens are separated by
 * white space. Parsing is all or nothing: one unknown token rejects the whole text, while an empty
 * text gives an empty script.
 */
#include "Script.h"

#include <array>
#include <charconv>
#include <sstream>

namespace morvane::test {

namespace {

struct ClickName {
    int button;
    const char* name;
};

constexpr std::array<ClickName, 5> clickNames { { { 2, "Init" }, { 3, "Exit" }, { 4, "AutoStart" },
    { 5, "AutoStop" }, { 6, "Help" } } };

// The whole text has to be a number: "500" gives 500, but "500ms", an empty text and a value too
// large for int give nothing.
std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc {} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<Step> parseStep(std::string_view token)
{
    if (token.starts_with('+')) {
        const auto ms = number(token.substr(1));
        return ms ? std::optional(Step { Step::Kind::Advance, *ms }) : std::nullopt;
    }
    if (token.starts_with("Activate:")) {
        // Nine is the length of "Activate:", so the number begins right after the colon.
        const auto at = number(token.substr(9));
        return at ? std::optional(Step { Step::Kind::Activate, *at }) : std::nullopt;
    }
    for (const ClickName& c : clickNames)
        if (token == c.name)
            return Step { Step::Kind::Click, c.button };
    return std::nullopt;
}

} // namespace

std::string clickName(int button)
{
    for (const ClickName& c : clickNames)
        if (c.button == button)
            return c.name;
    return "Command" + std::to_string(button);
}

std::string format(const Script& script)
{
    std::string text;
    for (const Step& step : script) {
        // A space goes before each step but the first, so the line neither starts nor ends with
        // one.
        if (!text.empty())
            text += ' ';
        switch (step.kind) {
        case Step::Kind::Click:
            text += clickName(step.value);
            break;
        case Step::Kind::Activate:
            text += "Activate:" + std::to_string(step.value);
            break;
        case Step::Kind::Advance:
            text += '+' + std::to_string(step.value);
            break;
        }
    }
    return text;
}

std::optional<Script> parseScript(const std::string& text)
{
    Script script;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        const auto step = parseStep(token);
        if (!step)
            return std::nullopt;
        script.push_back(*step);
    }
    return script;
}

} // namespace morvane::test
