/*
 * Turns markup text into a flat, owning list of tags in one forward scan from '<' to '>'. Read
 * cuts out each tag body, SplitAtSpaces breaks it into a name and attribute pieces, and
 * ReadAttributes makes name/value pairs of the pieces. The nesting is kept alongside the list
 * through two running values, the open parent and its level, which start tags raise and end tags
 * lower. Running out of '<' or '>' ends the scan, and the tags gathered so far are returned.
 */
#include "game/localisation/XMLReader.h"

#include "engine/core/Debug.h"

namespace {
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Two spaces in a row give an empty piece between them, and an empty body still gives one empty
// piece, so callers may use front() unchecked.
std::vector<std::string_view> SplitAtSpaces(std::string_view body) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t space = body.find(' ', start);
        pieces.push_back(body.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return pieces;
}

std::vector<XMLAttribute> ReadAttributes(const std::vector<std::string_view>& pieces, std::string_view body) {
    std::vector<XMLAttribute> attributes;
    // Piece 0 is the tag name, so attributes start at 1.
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        if (piece.empty()) continue;
        const size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            engine::Debug::LogError("XMLReader: attribute '" + std::string(piece) + "' in <" + std::string(body) +
                                    "> has no '='; it is left out.");
            continue;
        }
        std::string_view value = Trim(piece.substr(eq + 1));
        // The first and last characters are dropped without looking at them: "5" in quotes is
        // three characters and becomes 5, while a bare pair of quotes becomes an empty value.
        if (value.size() >= 2) {
            value = value.substr(1, value.size() - 2);
        } else {
            engine::Debug::LogError("XMLReader: attribute '" + std::string(piece) + "' in <" + std::string(body) +
                                    "> has no value between delimiters; it is kept as written.");
        }
        attributes.emplace_back(std::string(piece.substr(0, eq)), std::string(value));
    }
    return attributes;
}
} // namespace

std::vector<std::unique_ptr<XMLTag>> XMLReader::Read(std::string_view xml) {
    std::vector<std::unique_ptr<XMLTag>> tags;
    XMLTag* parent = nullptr;
    int level = 0;
    size_t pos = 0;
    for (;;) {
        const size_t open = xml.find('<', pos);
        if (open == std::string_view::npos) break;
        const size_t close = xml.find('>', open + 1);
        if (close == std::string_view::npos) break;
        std::string_view body = xml.substr(open + 1, close - open - 1);
        pos = close;
        if (!body.empty() && body.front() == '?') continue;
        if (!body.empty() && body.front() == '/') {
            // Both steps stop at the root, so a surplus end tag leaves level at 0 and parent null.
            if (level > 0) --level;
            if (parent) parent = parent->Parent;
            continue;
        }
        const bool isEmptyTag = !body.empty() && body.back() == '/';
        std::string element;
        if (isEmptyTag) {
            // For "<br />" the body is now "br " with a trailing space; the empty piece this
            // yields is skipped in ReadAttributes.
            body.remove_suffix(1);
        } else {
            // The element text runs only to the next '<', so text following a child tag is not
            // part of it.
            const size_t next = xml.find('<', close + 1);
            if (next == std::string_view::npos) break;
            element = std::string(Trim(xml.substr(close + 1, next - close - 1)));
        }
        const std::vector<std::string_view> pieces = SplitAtSpaces(body);
        if (pieces.front().empty()) continue;
        auto tag = std::make_unique<XMLTag>(std::string(pieces.front()), std::move(element),
                                            ReadAttributes(pieces, body), parent, level);
        // Moving the unique_ptr into the list does not move the tag itself, so this pointer stays
        // good for children and parent links while the list grows.
        XMLTag* made = tag.get();
        if (parent) parent->AddChild(made);
        tags.push_back(std::move(tag));
        if (!isEmptyTag) {
            parent = made;
            ++level;
        }
    }
    return tags;
}
