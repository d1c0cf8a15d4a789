/*
 * Builds the text by passing the header and then each toss through one line helper, so both keep
 * the same three columns; with no tosses the result is the header line alone.
 */
#include "RunCopyText.h"

namespace morvane {

namespace {

void appendLine(std::string& text, const std::string& tossNo, const std::string& face,
    const std::string& change)
{
    text += tossNo;
    text += '\t';
    text += face;
    text += '\t';
    text += change;
    text += '\n';
}

} // namespace

std::string runCopyText(const RunCopyHeader& header, const std::vector<TossCaptions>& tosses)
{
    std::string text;
    appendLine(text, header.tossNo, header.face, header.change);
    for (const TossCaptions& toss : tosses)
        appendLine(text, std::to_string(toss.tossNo), toss.face, toss.change);
    return text;
}

} // namespace morvane
